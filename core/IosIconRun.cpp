#include "core/PlatformIconRun.h"

namespace quillfen {

TPlatformIconPlan PlanIosIcons(const TPlatformIconRequest& /*Request*/, const TIconSources& /*Sources*/,
                               IRunFrontEnd& /*FrontEnd*/)
{
  return {};
}

}  // namespace quillfen
