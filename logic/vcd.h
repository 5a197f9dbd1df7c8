#pragma once

// Value Change Dump (IEEE 1364) of a run's trace, as waveform viewers open it: timescale
// 1 ms, one scope "qeb", the outputs, the PWM level, the line, the inputs and the hidden
// registers.

#include "logic/listing.h"
#include "logic/simtrace.h"

#include <string>

namespace qeb {

// The dump's lines: the header with a comment on the time model (and, when the trace lost
// its start to its limit, from which time on it holds the run), $dumpvars with every value
// at the first sample's time, then a change line only for the values that change at each
// later sample. Written as any text file (writeTextFile), it replaces a file only once complete.
Lines vcdLines(const SimTrace &trace);

} // namespace qeb
