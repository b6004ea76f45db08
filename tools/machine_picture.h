// A picture of the machine: packages, dies, kinds of cores, cores with their threads, and every cache
// drawn across the cores that share it, with sizes. One standalone SVG document: no script, no
// external resource (fonts are the viewer's generic families). Legible from 1 to 256 logical
// processors; beyond that, runs of identical cores in a row are folded into one core marked "x N".
#pragma once

#include <string>

#include "cpuinfo/profile/profile.h"
#include "tools/whole_machine.h"

namespace tools {

std::string MachinePicture(const profile::ProcessorProfile& p, const WholeMachine& whole);

}  // namespace tools
