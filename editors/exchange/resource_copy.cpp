#include "editors/exchange/resource_copy.hpp"

EVENT_TYPE TWB_CopyResources(const TWB_COPY_REQUEST &request)
{
    // Not there yet: no other resource file is ever opened, so the later steps never come.
    return request.step == TWB_COPY_BEGIN ? TWB_COPY_NOT_BUILT : -1;
}
