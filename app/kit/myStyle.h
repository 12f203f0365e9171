#pragma once

#include <QProxyStyle>

// The program's style: "Fusion", with combo boxes that open a plain
// drop-down list instead of a popup placed over the current item.
class myStyle : public QProxyStyle
{
    Q_OBJECT

public:
    myStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
