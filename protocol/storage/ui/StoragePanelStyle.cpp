/*
 * Returns one constant style sheet, after making sure on the first call that the pictures the
 * panels draw are registered with Qt's resource system. The rule for checked boxes names its
 * picture by resource path, so a panel styled without this call could not find it.
 */
#include "protocol/storage/ui/StoragePanelStyle.h"

#include "app/kit/AppResources.h"

namespace StoragePanelStyleParts {
const char kStyle[] =
    "QWidget { background: transparent; }"
    "QCheckBox:hover, QRadioButton:hover { background-color: rgb(155, 199, 187); }"
    "QCheckBox::indicator, QGroupBox::indicator { width: 14px; height: 14px;"
    " border: 1px solid grey; border-radius: 2px;"
    " background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1,"
    " stop: 0 rgb(201, 229, 229), stop: 1 rgb(255, 255, 255)); }"
    "QCheckBox::indicator:checked, QGroupBox::indicator:checked {"
    " image: url(:/image/res/checkbox_checked.png); }"
    "QRadioButton::indicator { width: 7px; height: 7px; border: 1px solid grey; border-radius: 4px;"
    " background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1,"
    " stop: 0 rgb(201, 229, 229), stop: 1 rgb(255, 255, 255)); }"
    "QRadioButton::indicator:checked {"
    " background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1,"
    " stop: 0 rgb(201, 229, 229), stop: 1 rgb(0, 0, 0)); }";
} // namespace StoragePanelStyleParts

QString StoragePanelStyleSheet()
{
    static const bool registered = [] {
        // The macro has to expand outside any namespace, so this function cannot move into
        // StoragePanelStyleParts.
        Q_INIT_RESOURCE(storage_panel_artwork);
        // The bound signs are the kit's.
        initAppResources();
        return true;
    }();
    Q_UNUSED(registered);
    return QLatin1String(StoragePanelStyleParts::kStyle);
}
