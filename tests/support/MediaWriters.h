#pragma once

#include "tools/RiffWriters.h"

// The tests write their WAVE and AVI fixtures with the data tool's RIFF
// writers, under the test support's names.
namespace testing_support {

using riff::AviFile;
using riff::Bytes;
using riff::Chunk;
using riff::List;
using riff::PcmWave;
using riff::PutId;
using riff::PutLittle16;
using riff::PutLittle32;
using riff::Samples16;
using riff::SolidFrame;
using riff::StreamHeader;
using TestMovie = riff::Movie;
using riff::WaveFormatData;
using riff::WriteBytes;

}  // namespace testing_support
