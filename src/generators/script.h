#pragma once

// Script text assembly. Plain C++: the windows gather their field texts and
// hand them here, so every window joins its lines the same way.
//
// Every line the program writes is one shape: an opening text, the values
// joined by a separator, a closing text. The line kinds are that shape with
// parts left out:
//   head   "[ITEMDEF " + name + "]"
//   key    "ID=" + value
//   fixed  "ON=@CREATE"
//   range  "HITPOINTS={" + low + " " + high + "}"
//   pair   "CAN=" + a + "," + b
//   free   a value alone
// Nothing is trimmed, escaped or checked.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::script {

using Text = std::u16string;
using TextView = std::u16string_view;

// Between two lines; never before the first or after the last.
inline constexpr TextView lineBreak = u"\r\n";
// What a range line puts between its values, and a pair line.
inline constexpr TextView rangeSeparator = u" ";
inline constexpr TextView pairSeparator = u",";

// open + values[0] + separator + values[1] + ... + close
Text line(TextView open, std::span<const TextView> values, TextView separator, TextView close);

Text head(TextView open, TextView value, TextView close);
Text key(TextView key, TextView value);
Text fixed(TextView text);
Text range(TextView key, TextView low, TextView high, TextView close);
Text pair(TextView key, TextView first, TextView second);
Text free(TextView value);

// The lines joined by CR LF.
Text join(std::span<const Text> lines);
Text join(std::initializer_list<Text> lines);

} // namespace kestrune::script
