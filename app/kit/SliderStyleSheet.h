#pragma once

class QWidget;

// The slider look of the PA configuration pages: a grey gradient groove, or
// the plain style when `plain` is set.
void SliderStyleSheet(QWidget *widget, bool plain);
