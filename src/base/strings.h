#pragma once

// Between the script layer's UTF-16 views and Qt's strings.

#include <QString>

#include <string_view>

namespace kestrune {

inline QString qstr(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}
// Object names are ASCII.
inline QString qstr(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
// A QString's text as the script layer takes it, without a copy: valid while
// the string lives unchanged.
inline std::u16string_view textView(const QString &s)
{
    return {reinterpret_cast<const char16_t *>(s.utf16()), std::size_t(s.size())};
}

} // namespace kestrune
