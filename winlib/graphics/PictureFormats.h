#pragma once

// The picture files the library reads, each known by its signature, and the reading of one into
// a bitmap of the drawing services.

#include "winlib/gdi/Gdi.h"
#include "winlib/sysutils/Exceptions.h"

#include <cstdint>
#include <span>

enum class TPictureError
{
    None,
    NotAPicture,    // no known format, or a file its format cannot read
    OutOfResources, // the drawing services made no bitmap; GetLastErrorText() tells why
};

struct TPictureRead
{
    TBitmapHandle Bitmap;
    TPictureError Error = TPictureError::None;
};

// Formats whose pixels allow it are used in place, so the file must outlive the bitmap.
TPictureRead ReadPicture(std::span<const std::uint8_t> file);

// The formats read, as a message names them: "BMP", "BMP or PNG".
String PictureFormatNames();
