#pragma once
// The dBASE engine: configuration and tables, DBF files and records, error texts,
// numeric evaluation and compiled expressions.
#include "xbase/dbf_file.h"
#include "xbase/dbf_layout.h"
#include "xbase/dbf_record.h"
#include "xbase/xb_config.h"
#include "xbase/xb_dates.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_macro.h"
#include "xbase/xb_numeric.h"
#include "xbase/xb_platform.h"
