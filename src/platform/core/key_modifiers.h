#pragma once

// The modifier keys held with a key, named apart from any toolkit.
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;

    bool none() const { return !control && !shift && !alt; }
};
