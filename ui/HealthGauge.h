// The health gauge's strip: a fixed outline whose texture window slides down the gauge
// image as the level rises, so that a different band of the picture shows through.
#pragma once
#include "ui/ScreenSpace.h"

// The six vertices of the health gauge for a fill fraction (1.0 = full; values outside
// 0..1 are used as given), in the shape of `menuSize`.
void HealthGaugeVertices(MENU_SIZE menuSize, float level, VertexPos3Tex2 vertices[6]);
