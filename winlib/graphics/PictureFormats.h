#pragma once

// The picture files the library reads, each known by its signature, and the reading of one into
// a bitmap of the drawing services.

#include "winlib/gdi/Gdi.h"
#include "winlib/sysutils/Exceptions.h"

#include <cstdint>
#include <span>

// A file of no known picture format, or one its format cannot read.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

namespace winlib {

// Formats whose pixels allow it are used in place, so the file must outlive the bitmap. Raises
// EInvalidGraphic for what is no picture, EOutOfResources when the system makes no bitmap.
TBitmapHandle ReadPicture(std::span<const std::uint8_t> file);

// The formats read, as a message names them: "BMP", "BMP or PNG".
String PictureFormatNames();

} // namespace winlib
