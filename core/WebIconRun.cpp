#include "core/PlatformIconRun.h"

namespace quillfen {

TPlatformIconPlan PlanWebIcons(const TPlatformIconRequest& /*Request*/, const TIconSources& /*Sources*/,
                               IRunFrontEnd& /*FrontEnd*/)
{
  return {};
}

}  // namespace quillfen
