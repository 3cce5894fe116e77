// Remembers whether the output merger blends, so that SetAlphaBlending reaches the device
// only when the requested value differs from the current one.
#pragma once

class AlphaBlendSwitch {
public:
    // True when the blend state must be set for `on`, which is then remembered. The very
    // first request always applies. While `switchingAllowed` is false nothing ever changes.
    bool Request(bool on, bool switchingAllowed) {
        if (!switchingAllowed) return false;
        if (!initialised) {
            current = !on;
            initialised = true;
        }
        if (on == current) return false;
        current = on;
        return true;
    }

private:
    bool initialised = false;
    bool current = false;
};
