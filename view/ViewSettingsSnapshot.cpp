/*
 * Copies the view's settings globals into a value and writes them back, the document settings
 * first both ways. The vorn:: qualifier is what reaches the globals, because members of the same
 * names hide them inside both methods.
 */
#include "view/ViewSettingsSnapshot.h"

#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"

namespace vorn {

ViewSettingsSnapshot ViewSettingsSnapshot::take() {
    ViewSettingsSnapshot s;
    s.document = DocumentSettingsSnapshot::take();
    s.unitName = vorn::unitName;
    s.unitToPoint = vorn::unitToPoint;
    s.whatReturnDoes = vorn::whatReturnDoes;
    s.whatEnterDoes = vorn::whatEnterDoes;
    s.escToAbandon = vorn::escToAbandon;
    return s;
}

void ViewSettingsSnapshot::restore() const {
    document.restore();
    vorn::unitName = unitName;
    vorn::unitToPoint = unitToPoint;
    vorn::whatReturnDoes = whatReturnDoes;
    vorn::whatEnterDoes = whatEnterDoes;
    vorn::escToAbandon = escToAbandon;
}

}  // namespace vorn
