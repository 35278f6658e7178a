// The JSON text of the save record and of the content catalogue, as the files hold them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "src/persistence/ExtraContent.h"
#include "src/persistence/VORNAKConfig.h"

// Pretty-printed, keys in declaration order; the in-memory emergencyMode is left out.
std::string ConfigToJson(const VORNAKConfig& config);
// Starts from a record with its construction defaults and overwrites the keys present. Nothing when
// the text is not JSON, not an object, or holds a value of the wrong type.
std::optional<VORNAKConfig> ConfigFromJson(std::string_view text);

std::string ExtraContentToJson(const ExtraContent& content);
// A list missing from the text reads as empty.
std::optional<ExtraContent> ExtraContentFromJson(std::string_view text);
