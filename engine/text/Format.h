// The whole text-formatting API in one include: cultures, numbers, rounding, composite formats, dates.
#pragma once
#include "engine/text/Culture.h"
#include "engine/text/DateTime.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Rounding.h"
#include "engine/text/StringFormat.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/TimeZone.h"
#include "engine/text/WallClock.h"
