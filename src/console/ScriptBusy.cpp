#include "console/ScriptBusy.h"

// Taking a held flag, or releasing a free one, changes nothing and calls no OnChange.
bool ScriptBusy::TryTake() {
    if (busy_) return false;
    busy_ = true;
    if (OnChange) OnChange(true);
    return true;
}

void ScriptBusy::Release() {
    if (!busy_) return;
    busy_ = false;
    if (OnChange) OnChange(false);
}
