/*
 * Interceptors form a process-wide stack linked through previous_, so they must be destroyed in
 * the reverse order of their construction.
 */
#include "platform/rdm/faults.h"

#include <utility>

namespace tarnel {
namespace {

RdmInterceptor* activeInterceptor = nullptr;

}  // namespace

RdmInterceptor::RdmInterceptor() : previous_(std::exchange(activeInterceptor, this)) {}
RdmInterceptor::~RdmInterceptor() { activeInterceptor = previous_; }
RdmInterceptor* RdmInterceptor::Active() { return activeInterceptor; }

}  // namespace tarnel
