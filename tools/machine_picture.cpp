#include "tools/machine_picture.h"

namespace tools {

std::string MachinePicture(const profile::ProcessorProfile&, const WholeMachine&) { return "<svg/>\n"; }

}  // namespace tools
