#pragma once

// Empty marker base shared by the constant classes of the features.
class BaseEnum {
public:
    virtual ~BaseEnum();
};
