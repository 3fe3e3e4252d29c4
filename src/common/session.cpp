#include "common/session.h"

namespace paycalc {

Session& TheSession() {
  // The one owner of each thread's state, made on the thread's first use.
  thread_local Session session;
  return session;
}

}  // namespace paycalc
