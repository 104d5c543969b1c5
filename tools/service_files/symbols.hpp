// The names a description may use for numbers: the flag words with their flag names,
// and the symbols (event codes, replies, service ids, reserved number ids).
#pragma once

#include "tools/service_files/description.hpp"

#include <cstdint>
#include <string>

// The flags of one word, from its names or numbers joined by '|'; prefix is the names'
// common start ("BTF_"), and the word's attribute is attribute's name. Stops with the
// attribute's line at an unknown name or one of another word.
std::uint16_t ParseFlags(const NODE &node, const ATTRIBUTE &attribute, const char *prefix);

// A number, or a symbol of the table; the result must lie within [minimum, maximum].
std::int32_t ParseNumber(const NODE &node, const ATTRIBUTE &attribute, std::int32_t minimum, std::int32_t maximum);
bool ParseLiteral(const std::string &text, std::int32_t &value);

// Two numbers "A,B".
void ParsePair(const NODE &node, const ATTRIBUTE &attribute, std::int16_t &first, std::int16_t &second);
