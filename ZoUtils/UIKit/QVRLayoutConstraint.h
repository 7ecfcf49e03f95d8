#pragma once

// One size rule of a view: `attribute` equals `multiplier` times the view's
// own `relatedAttribute` plus `constant` (no related attribute: the constant
// alone).

struct QVRLayoutConstraint {
    enum class Attribute { None, Width, Height };

    Attribute attribute = Attribute::None;
    Attribute relatedAttribute = Attribute::None;
    double multiplier = 0;
    double constant = 0;
};
