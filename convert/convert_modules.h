// The one reset of every module of the conversion library, for tests and for
// a fresh start; hooks are left as they are.
#pragma once

namespace convert {

void ResetConvertModules();

}  // namespace convert
