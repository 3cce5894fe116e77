/*
 * Lists, in register order b0 to b7, what each compiled program must match for every constant
 * buffer: its name, stage, size and member offsets, all taken from the structs in ShaderBuffers.h.
 */
#include "render/ShaderBuffers.h"

// Only the first memberCount offsets count, and the unused slots stay 0. Because offsetof fills
// them, a changed struct updates the table; cbufFrame's viewProj, for example, lands at 32, after
// two 16-byte vectors.
const ConstantBufferLayout constantBufferLayouts[8] = {
    {L"cbufAnimModel", ShaderStageKind::Vertex, 0, sizeof(CbAnimModel), 2,
     {offsetof(CbAnimModel, world), offsetof(CbAnimModel, bones), 0}},
    {L"cbufReset", ShaderStageKind::Vertex, 1, sizeof(CbReset), 2,
     {offsetof(CbReset, screenMatrix), offsetof(CbReset, screenData), 0}},
    {L"cbufObject", ShaderStageKind::Vertex, 2, sizeof(CbObject), 1, {offsetof(CbObject, objectMatrix), 0, 0}},
    {L"cbufLightVector", ShaderStageKind::Pixel, 3, sizeof(CbLightVector), 1,
     {offsetof(CbLightVector, lightDirection), 0, 0}},
    {L"cbufFont", ShaderStageKind::Pixel, 4, sizeof(CbFont), 1, {offsetof(CbFont, color), 0, 0}},
    {L"cbufFrame", ShaderStageKind::Vertex, 5, sizeof(CbFrame), 3,
     {offsetof(CbFrame, camPosition), offsetof(CbFrame, camFocus), offsetof(CbFrame, viewProj)}},
    {L"cbufLight", ShaderStageKind::Vertex, 6, sizeof(CbLight), 3,
     {offsetof(CbLight, lightViewRelative), offsetof(CbLight, lightView), offsetof(CbLight, lightProj)}},
    {L"cbufOnce", ShaderStageKind::Pixel, 7, sizeof(CbOnce), 1, {offsetof(CbOnce, shadowMapSize), 0, 0}},
};
