// Connects the charts layer to the layers below it: chart blocks of a drawing are drawn through
// the engine's host hook drawChartBlock, and the editor's chart commands open the chart dialog.
#pragma once

#include "base/line_list.h"
#include "platform/win32.h"

struct DrawingContext;

// Fills the host hook drawChartBlock with DrawChartBlock, the editor's chart dialog seam with
// RunChartDialog and the chart dialog's services with the editor dialogs there are; called once
// at start-up.
void InstallChartHooks();
// Rebuilds the chart's style from the style key lines [styleFirst, styleEnd) and its data from
// the data file (a full path, "" for none) and the data lines [dataFirst, dataEnd), and draws
// it into the device rectangle. DrawChart's result, or 22 when the data file cannot be read.
int DrawChartBlock(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                   const char* dataFile, const TextLine* dataFirst, const TextLine* dataEnd,
                   LONG left, LONG top, LONG right, LONG bottom);
