#pragma once

// Marks a record that list cells show.

class QVRDisplayInCellModelProtocol {
public:
    virtual ~QVRDisplayInCellModelProtocol() = default;
};
