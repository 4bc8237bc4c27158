#pragma once

#include <cstdint>
#include <span>

namespace kestrune {

// One size of the window icon as premultiplied ARGB32 pixels, row by row.
// The sizes are those a title bar and a taskbar draw, made at build time
// from resources/icon/kestrune-SIZE.png; docks and menus take the larger
// ones from the installed icon theme.
struct RawIcon
{
    int size;
    const std::uint32_t *pixels;
};

extern const std::span<const RawIcon> windowIcons;

} // namespace kestrune
