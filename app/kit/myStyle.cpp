#include "app/kit/myStyle.h"

myStyle::myStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int myStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                       QStyleHintReturn *returnData) const
{
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
