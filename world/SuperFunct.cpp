/*
 * Builds the world's noise chains and answers point queries on them. The constructor sets up each
 * basis noise and wraps it in its scaling stages, then registers the object as
 * Mediator::superFunct. Each getter evaluates one chain at (x, z) and narrows the double result to
 * float.
 */
#include "world/SuperFunct.h"

#include "core/Mediator.h"

// Members are built in declaration order, so each stage is constructed after the member it points
// to. Reordering the members in the header would hand a stage a member that is not yet built.
SuperFunct::SuperFunct(bool* result)
    : heightBasis(1000, NI_QUINTIC),
      heightScaleBias(&heightBasis, 5.0, 0.0),
      heightScalePoint(&heightScaleBias, 0.05, 0.05),
      treeBasis(1000, NI_QUINTIC),
      treeScalePoint(&treeBasis, 0.1, 0.1),
      random0(1000, NI_NONE),
      random1(1, NI_NONE),
      random2(2, NI_NONE),
      random3(3, NI_NONE),
      random4(4, NI_NONE) {
    // Registration happens as soon as the chains are built, and *result is then always true.
    Mediator::superFunct = this;
    *result = true;
}

float SuperFunct::GetHeight(float x, float z) const {
    // The height is heightScaleBias sampled through heightScalePoint's point scaling, narrowed to
    // float.
    return static_cast<float>(heightScalePoint.GetValue(x, z));
}

float SuperFunct::GetTreeFunction(float x, float z) const {
    return static_cast<float>(treeScalePoint.GetValue(x, z));
}

float SuperFunct::GetRandom0(float x, float z) const { return static_cast<float>(random0.GetValue(x, z)); }
float SuperFunct::GetRandom1(float x, float z) const { return static_cast<float>(random1.GetValue(x, z)); }
float SuperFunct::GetRandom2(float x, float z) const { return static_cast<float>(random2.GetValue(x, z)); }
float SuperFunct::GetRandom3(float x, float z) const { return static_cast<float>(random3.GetValue(x, z)); }
float SuperFunct::GetRandom4(float x, float z) const { return static_cast<float>(random4.GetValue(x, z)); }
