// Holds an editor's paint lock for one scope, so that throwing operations stay balanced.
#pragma once

#include "editor/TCustomEditor.h"

class PaintLockGuard {
public:
    explicit PaintLockGuard(TCustomEditor& editor) : editor_(editor) { editor_.IncPaintLock(); }
    ~PaintLockGuard() { editor_.DecPaintLock(); }
    PaintLockGuard(const PaintLockGuard&) = delete;
    PaintLockGuard& operator=(const PaintLockGuard&) = delete;

private:
    TCustomEditor& editor_;
};
