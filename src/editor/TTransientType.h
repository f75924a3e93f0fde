// The two phases of transient paint: before and after an operation changes what lies under the caret.
#pragma once

#include <QtGlobal>

enum TTransientType : quint8 { ttBefore, ttAfter };
