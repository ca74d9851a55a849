#pragma once

// A seam for tests: makes the drawing services fail as they would when the system runs out of
// resources.

#include <string>

namespace winlib {

enum class TGdiCall
{
    CreateBitmap,
    CreateDC,
};

// After `succeeding` more successful calls, every call fails, with `errorText` as the system's
// reason (empty: none given), until the faults are cleared.
void SetGdiFault(TGdiCall call, int succeeding = 0, std::string errorText = {});
void ClearGdiFaults();

} // namespace winlib
