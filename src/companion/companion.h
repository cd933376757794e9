#pragma once
// The whole companion library: index files, MBF numbers, text helpers, dialogs, programs.
#include "companion/dialogs.h"
#include "companion/macrofilter.h"
#include "companion/mbf.h"
#include "companion/mediafiles.h"
#include "companion/ndx.h"
#include "companion/runprogram.h"
#include "companion/substr.h"
