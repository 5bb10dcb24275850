// What the drawing module decides without a GL context: the shader texts and
// the vertex count of an upload.
#include "shell/gl-draw.h"

#include <gtest/gtest.h>

#include <limits>

#include "lib/base/failure.h"

namespace quirn {
namespace {

TEST(GlDraw, ShaderSourcesAreExact) {
  EXPECT_EQ(GlDraw::vertexShaderSource.size(), 193u);
  EXPECT_EQ(GlDraw::fragmentShaderSource.size(), 157u);
  for (std::string_view s : {GlDraw::vertexShaderSource, GlDraw::fragmentShaderSource}) {
    EXPECT_TRUE(s.starts_with("#version 300 es\n"));
    EXPECT_TRUE(s.ends_with("1.0f);\n}"));  // no line feed after the brace
  }
  EXPECT_NE(GlDraw::vertexShaderSource.find("\n   gl_Position = vec4(apos.x, apos.y, apos.z, 1.0f);\n"),
            std::string_view::npos);
  EXPECT_NE(GlDraw::fragmentShaderSource.find("\nprecision mediump float;\n"), std::string_view::npos);
}

TEST(GlDraw, VertexCountIsWholeVertices) {
  // 0 floats, one rectangle, and 6k + 5 (the trailing five never drawn).
  for (auto [floats, vertices] : {std::pair{0, 0}, {36, 6}, {5, 0}, {6 * 7 + 5, 7}, {6, 1}}) {
    EXPECT_EQ(GlDraw::vertexCount(GlDraw::floatCount(static_cast<std::size_t>(floats))), vertices) << floats;
  }
  const auto max = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(GlDraw::floatCount(max), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(GlDraw::vertexCount(std::numeric_limits<std::int32_t>::max()), 357913941);
}

TEST(GlDraw, AFloatCountBeyond32BitsOverflows) {
  const auto max = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  try {
    GlDraw::floatCount(max + 1);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
}

}  // namespace
}  // namespace quirn
