// vell effect file: every vertex and pixel program of the game.
//
// Conventions
// - Matrices arrive transposed from the CPU and are read column-major, so mul(v, M)
//   applies M to the row vector v exactly as the CPU-side math does.
// - World geometry is camera-relative: object matrices end with a translation by
//   (object position - camera position); instance positions are world positions and the
//   programs subtract cbufFrame's camera position themselves.
// - Every constant buffer holds only float4, float4x4 and arrays of them, so that its
//   byte layout is the same on every back end. The game checks these layouts against its
//   own buffers at start-up.
// - Resources: t0 object texture (sampler s0), t1 shadow map (comparison sampler s1),
//   t2 terrain normal map (sampler s0).

// ---------------------------------------------------------------------------------------
// Constant buffers
// ---------------------------------------------------------------------------------------

// Skinning: the instance's world matrix, then the bone palette.
cbuffer cbufAnimModel : register(b0)
{
    float4x4 animWorld;
    float4x4 bones[32];
};

// Screen space: the orthographic screen matrix and the screen data of the in-game menu
// (window width, window height, map window width, map window height).
cbuffer cbufReset : register(b1)
{
    float4x4 screenMatrix;
    float4 screenData;
};

cbuffer cbufObject : register(b2)
{
    float4x4 objectMatrix;
};

// Direction towards the light, w = 0.
cbuffer cbufLightVector : register(b3)
{
    float4 lightDirection;
};

cbuffer cbufFont : register(b4)
{
    float4 fontColor;
};

cbuffer cbufFrame : register(b5)
{
    float4 camPosition;
    float4 camFocus;
    float4x4 viewProj; // camera-relative view x projection
};

cbuffer cbufLight : register(b6)
{
    float4x4 lightViewRelative; // for camera-relative positions
    float4x4 lightView;         // world space
    float4x4 lightProj;
};

// Shadow map size in texels (x, y).
cbuffer cbufOnce : register(b7)
{
    float4 shadowMapSize;
};

Texture2D objTexture : register(t0);
Texture2D shadowMap : register(t1);
Texture2D normalMap : register(t2);
SamplerState texSampler : register(s0);
SamplerComparisonState shadowSampler : register(s1);

// ---------------------------------------------------------------------------------------
// Vertex inputs, one per input layout. Programs that share a layout use the same struct,
// so every semantic sits at the same input location in all of them.
// ---------------------------------------------------------------------------------------

struct VertexPosTex
{
    float3 pos : POSITION;
    float2 tex : TEXCOORD0;
};

struct VertexSpriteInstance
{
    float3 pos : POSITION;
    float2 tex : TEXCOORD0;
    float3 instancePos : INSTANCEPOS;
    float2 atlasOffset : INSTANCECOLOR0;
};

struct VertexPosNor
{
    float3 pos : POSITION;
    float3 nor : NORMAL;
};

struct VertexPosNorTex
{
    float3 pos : POSITION;
    float3 nor : NORMAL;
    float2 tex : TEXCOORD0;
};

struct VertexTerrain
{
    float3 pos : POSITION;
    float3 nor : NORMAL;
    float3 tangent : TANGENT;
    float2 texGround : TEXCOORD0;
    float2 texOverlay : TEXCOORD1;
    float2 texTransition : TEXCOORD2;
};

struct VertexSkinned
{
    float3 pos : POSITION;
    float3 nor : NORMAL;
    float2 tex : TEXCOORD0;
    float weight : WEIGHTS;
    uint2 boneIndices : BONEINDICES;
};

struct VertexInstance
{
    float3 pos : POSITION;
    float3 nor : NORMAL;
    float2 tex : TEXCOORD0;
    float3 instancePos : INSTANCEPOS;
    float rotation : INSTANCECOLOR0;
    float2 scale : INSTANCECOLOR1;
};

struct VertexPosCol
{
    float3 pos : POSITION;
    float3 col : COLOR0;
};

// ---------------------------------------------------------------------------------------
// Varyings
// ---------------------------------------------------------------------------------------

struct PixelPos
{
    float4 pos : SV_POSITION;
};

struct PixelPosTex
{
    float4 pos : SV_POSITION;
    float2 tex : TEXCOORD0;
};

struct PixelPosNor
{
    float4 pos : SV_POSITION;
    float3 nor : NORMAL;
};

struct PixelPosNorTex
{
    float4 pos : SV_POSITION;
    float3 nor : NORMAL;
    float2 tex : TEXCOORD0;
};

struct PixelTerrain
{
    float4 pos : SV_POSITION;
    float3 nor : NORMAL;
    float3 tangent : TANGENT;
    float2 texGround : TEXCOORD0;
    float2 texOverlay : TEXCOORD1;
    float2 texTransition : TEXCOORD2;
    float4 lightPos : TEXCOORD3; // position in the light's clip space
};

struct PixelPosCol
{
    float4 pos : SV_POSITION;
    float3 col : COLOR0;
    float2 screen : TEXCOORD0; // window pixels
    float4 window : TEXCOORD1; // the map window: left, top, right, bottom in window pixels
};

// ---------------------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------------------

// Skinning rule: the vertex weight belongs to the first bone index, the second bone
// gets (1 - weight); the two palette matrices are blended linearly. Indices are clamped
// to the 32 palette entries.
float4x4 SkinMatrix(float weight, uint2 boneIndices)
{
    uint2 i = min(boneIndices, uint2(31, 31));
    return bones[i.x] * weight + bones[i.y] * (1.0 - weight);
}

// Content instances: the first scale factor scales the model's width (x and z), the
// second its height (y); then the model turns about the vertical axis by the rotation
// angle (same sense as a y rotation matrix) and moves to its world position.
float3 InstanceToWorld(float3 pos, float rotation, float2 scale)
{
    float3 scaled = float3(pos.x * scale.x, pos.y * scale.y, pos.z * scale.x);
    float s = sin(rotation);
    float c = cos(rotation);
    return float3(scaled.x * c + scaled.z * s, scaled.y, scaled.z * c - scaled.x * s);
}

float3 InstanceNormal(float3 nor, float rotation, float2 scale)
{
    // The inverse transpose of a non-uniform scale divides by it.
    float3 n = float3(nor.x / scale.x, nor.y / scale.y, nor.z / scale.x);
    float s = sin(rotation);
    float c = cos(rotation);
    return float3(n.x * c + n.z * s, n.y, n.z * c - n.x * s);
}

float4 ToLightClip(float4 cameraRelative)
{
    return mul(mul(cameraRelative, lightViewRelative), lightProj);
}

// Sun and sky. The sun term uses a wrapped Lambert so that the low evening sun still
// models the shapes; the sky term is hemispheric: brighter from above, warm bounce light
// from below.
static const float3 sunColor = float3(1.0, 0.93, 0.80);
static const float3 skyColor = float3(0.50, 0.56, 0.66);
static const float3 groundBounce = float3(0.30, 0.27, 0.22);

float SunAmount(float3 normal)
{
    float wrapped = saturate(dot(normal, normalize(lightDirection.xyz)) * 0.5 + 0.5);
    return wrapped * wrapped;
}

float3 Ambient(float3 normal)
{
    return lerp(groundBounce, skyColor, normal.y * 0.5 + 0.5);
}

float3 Shade(float3 albedo, float3 normal, float shadow)
{
    float3 n = normalize(normal);
    return albedo * (Ambient(n) + sunColor * (0.85 * SunAmount(n) * shadow));
}

// Soft shadow: a rotated grid of four bilinear comparison taps about three texels around
// the point, sixteen texels in all, shared by each pair of neighbouring pixels: a pixel
// reads the two opposite taps of its checkerboard colour, so every pixel pays for two
// taps and each 2 x 2 block of pixels still sees the whole grid.
// Points outside the light's box are lit, and shadows fade out towards its sides and both
// of its ends, so that the box leaves no edge on the ground.
float ShadowAmount(float4 lightPos, float2 pixel)
{
    float3 p = lightPos.xyz / lightPos.w;
    float edge = max(abs(p.x), abs(p.y));
    float fade = max(smoothstep(0.7, 1.0, edge), max(smoothstep(0.75, 1.0, p.z), 1.0 - smoothstep(0.0, 0.25, p.z)));
    if (fade >= 1.0)
        return 1.0;
    float2 uv = float2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
    float depth = p.z - 0.002;
    // Pixel centres sit at half-integers, so this is 0 or 1 in a checkerboard.
    float checker = frac((pixel.x + pixel.y) * 0.5) * 2.0;
    float2 tap = lerp(float2(-3.0, -1.0), float2(1.0, -3.0), checker) / shadowMapSize.xy;
    float lit = shadowMap.SampleCmpLevelZero(shadowSampler, uv + tap, depth);
    lit += shadowMap.SampleCmpLevelZero(shadowSampler, uv - tap, depth);
    return lerp(lit * 0.5, 1.0, fade);
}

// Terrain surface. The location atlas (t0) holds the ground picture at texture
// coordinate 0, the overlay picture at coordinate 1, and in its alpha channel, at
// coordinate 2, the transition tiles: alpha is the overlay's weight. The normal map (t2)
// shares the atlas layout: tangent-space normals with red along +u (world +x), green
// along +v (world +z) and blue along the surface normal. One normal-map read, from the
// picture that dominates the texel, keeps the ground affordable on a software renderer.
// The interpolated frame is nearly orthonormal; the final normalisation absorbs the rest.
float3 TerrainNormal(PixelTerrain input, float overlayWeight)
{
    float3 b = cross(input.tangent, input.nor);
    // Where the choice changes inside a pixel quad the read falls to a coarse, nearly flat
    // mip level: a one-pixel line of smooth ground, cheaper than explicit gradients here.
    float2 dominant = overlayWeight > 0.5 ? input.texOverlay : input.texGround;
    float3 ts = normalMap.Sample(texSampler, dominant).xyz * 2.0 - 1.0;
    return normalize(ts.x * input.tangent + ts.y * b + ts.z * input.nor);
}

float4 TerrainColor(PixelTerrain input, float shadow)
{
    float overlayWeight = objTexture.Sample(texSampler, input.texTransition).a;
    float3 ground = objTexture.Sample(texSampler, input.texGround).rgb;
    float3 overlay = objTexture.Sample(texSampler, input.texOverlay).rgb;
    float3 albedo = lerp(ground, overlay, overlayWeight);
    float3 n = TerrainNormal(input, overlayWeight);
    // The light direction arrives normalised.
    float wrapped = saturate(dot(n, lightDirection.xyz) * 0.5 + 0.5);
    return float4(albedo * (Ambient(n) + sunColor * (0.85 * wrapped * wrapped * shadow)), 1.0);
}

// ---------------------------------------------------------------------------------------
// Vertex programs
// ---------------------------------------------------------------------------------------

// Screen space: object translation in window pixels, then the screen matrix.
PixelPos VSPos(VertexPosTex input)
{
    PixelPos output;
    output.pos = mul(mul(float4(input.pos, 1.0), objectMatrix), screenMatrix);
    return output;
}

PixelPosTex VSPosTex(VertexPosTex input)
{
    PixelPosTex output;
    output.pos = mul(mul(float4(input.pos, 1.0), objectMatrix), screenMatrix);
    output.tex = input.tex;
    return output;
}

// Icons: the quad moves to the instance's position and its texture window to the
// instance's atlas cell. The object buffer is not used.
PixelPosTex VSSpriteInstance(VertexSpriteInstance input)
{
    PixelPosTex output;
    output.pos = mul(float4(input.pos + input.instancePos, 1.0), screenMatrix);
    output.tex = input.tex + input.atlasOffset;
    return output;
}

PixelPosNor VSPosNor(VertexPosNor input)
{
    PixelPosNor output;
    float4 world = mul(float4(input.pos, 1.0), objectMatrix);
    output.pos = mul(world, viewProj);
    output.nor = mul(input.nor, (float3x3)objectMatrix);
    return output;
}

PixelPosNorTex VSPosNorTex(VertexPosNorTex input)
{
    PixelPosNorTex output;
    float4 world = mul(float4(input.pos, 1.0), objectMatrix);
    output.pos = mul(world, viewProj);
    output.nor = mul(input.nor, (float3x3)objectMatrix);
    output.tex = input.tex;
    return output;
}

// Terrain regions: region-local vertices, the object matrix moves them camera-relative.
PixelTerrain VSTerrain(VertexTerrain input)
{
    PixelTerrain output;
    float4 world = mul(float4(input.pos, 1.0), objectMatrix);
    output.pos = mul(world, viewProj);
    output.nor = input.nor;
    output.tangent = input.tangent;
    output.texGround = input.texGround;
    output.texOverlay = input.texOverlay;
    output.texTransition = input.texTransition;
    output.lightPos = ToLightClip(world);
    return output;
}

PixelPosNorTex VSPosNorTexWBone(VertexSkinned input)
{
    PixelPosNorTex output;
    float4x4 skin = SkinMatrix(input.weight, input.boneIndices);
    float4 world = mul(mul(float4(input.pos, 1.0), skin), animWorld);
    output.pos = mul(world, viewProj);
    output.nor = mul(mul(input.nor, (float3x3)skin), (float3x3)animWorld);
    output.tex = input.tex;
    return output;
}

PixelPos VSShadow(VertexSkinned input)
{
    PixelPos output;
    float4x4 skin = SkinMatrix(input.weight, input.boneIndices);
    float4 world = mul(mul(float4(input.pos, 1.0), skin), animWorld);
    output.pos = ToLightClip(world);
    return output;
}

PixelPosNorTex VSInstance(VertexInstance input)
{
    PixelPosNorTex output;
    float3 world = InstanceToWorld(input.pos, input.rotation, input.scale) + input.instancePos - camPosition.xyz;
    output.pos = mul(float4(world, 1.0), viewProj);
    output.nor = InstanceNormal(input.nor, input.rotation, input.scale);
    output.tex = input.tex;
    return output;
}

PixelPos VSShadowInstance(VertexInstance input)
{
    PixelPos output;
    float3 world = InstanceToWorld(input.pos, input.rotation, input.scale) + input.instancePos - camPosition.xyz;
    output.pos = ToLightClip(float4(world, 1.0));
    return output;
}

// Map page: cells in window pixels after the object translation. The map shows only
// inside the map window centred in the window; the screen data lives in a vertex
// register, so the window's edges travel to the pixel program with the vertex.
PixelPosCol VSPosCol(VertexPosCol input)
{
    PixelPosCol output;
    float4 screen = mul(float4(input.pos, 1.0), objectMatrix);
    output.pos = mul(screen, screenMatrix);
    output.col = input.col;
    output.screen = screen.xy;
    float2 centre = screenData.xy * 0.5;
    float2 halfSize = screenData.zw * 0.5;
    output.window = float4(centre - halfSize, centre + halfSize);
    return output;
}

// ---------------------------------------------------------------------------------------
// Pixel programs
// ---------------------------------------------------------------------------------------

// Untextured screen quads (the console panel): pale and translucent, so black text reads.
float4 PSPos(PixelPos input) : SV_TARGET
{
    return float4(0.88, 0.88, 0.82, 0.6);
}

float4 PSPosTex(PixelPosTex input) : SV_TARGET
{
    return objTexture.Sample(texSampler, input.tex);
}

// Glyphs: the atlas alpha is the glyph's coverage and its colour tints cbufFont's: white
// ink takes the text colour as it is, the slavic font's shading and dark rim darken it.
float4 PSFont(PixelPosTex input) : SV_TARGET
{
    float4 ink = objTexture.Sample(texSampler, input.tex);
    return float4(fontColor.rgb * ink.rgb, fontColor.a * ink.a);
}

// Bounding boxes and debug shapes: a translucent warm red, lightly shaded.
float4 PSSolid(PixelPosNor input) : SV_TARGET
{
    return float4(Shade(float3(0.9, 0.25, 0.15), input.nor, 1.0), 0.5);
}

float4 PSPosNor(PixelPosNor input) : SV_TARGET
{
    return float4(Shade(float3(0.7, 0.7, 0.68), input.nor, 1.0), 1.0);
}

float4 PSPosNorTex(PixelPosNorTex input) : SV_TARGET
{
    float4 albedo = objTexture.Sample(texSampler, input.tex);
    return float4(Shade(albedo.rgb, input.nor, 1.0), albedo.a);
}

// Foliage: transparent texels are cut out, so leaves need no sorting.
float4 PSClipping(PixelPosNorTex input) : SV_TARGET
{
    float4 albedo = objTexture.Sample(texSampler, input.tex);
    clip(albedo.a - 0.5);
    return float4(Shade(albedo.rgb, input.nor, 1.0), 1.0);
}

float4 PSTerrain(PixelTerrain input) : SV_TARGET
{
    return TerrainColor(input, ShadowAmount(input.lightPos, input.pos.xy));
}

float4 PSTerrainNoShadow(PixelTerrain input) : SV_TARGET
{
    return TerrainColor(input, 1.0);
}

// Shadow pass: depth only.
void PSEmpty(PixelPos input)
{
}

// Map page: nothing outside the map window.
float4 PSPosCol(PixelPosCol input) : SV_TARGET
{
    clip(input.screen - input.window.xy);
    clip(input.window.zw - input.screen);
    return float4(input.col, 1.0);
}
