/*
 * Hands Qt the two interface factories; the function-local static runs its lambda on the first
 * call only, even with several threads.
 */
#include "widgets/accessibility.h"

#include <QAccessible>

#include "widgets/grid_accessible.h"
#include "widgets/shell_accessible.h"

namespace velorn {

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(shellAccessibleFactory);
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace velorn
