#pragma once
// Content files are read with nlohmann-json, keeping members in file order.
#include <nlohmann/json.hpp>

#include "engine/content/JsonFwd.h"
