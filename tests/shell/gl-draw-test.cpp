// The drawing module over a GL that records its calls: the shader texts,
// the calls that make the buffer, program and layout, each upload and draw,
// and the vertex count of an upload.
#include "shell/gl-draw.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "lib/base/failure.h"
#include "tests/support/recording-gl.h"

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

using Calls = std::vector<std::string>;
namespace gl = test::RecordingGl;

// Not GL's values: the module passes its own copies on.
const GlDraw::Constants constants{101, 102, 103, 104};

TEST(GlDraw, ConstantsAreCopiedFromTheGlue) {
  const GlDraw::Constants c = GlDraw::Constants::fromExport();
  EXPECT_EQ((std::vector{c.vertexShader, c.fragmentShader, c.staticDraw, c.triangles}),
            (std::vector{0x8B31, 0x8B30, 0x88E4, 4}));
}

TEST(GlDraw, CreateMakesBufferProgramAndLayoutInOrder) {
  gl::take();
  GlDraw::create(constants);
  // Shaders 3 and 4 get the sources' full lengths; both are deleted once linked.
  EXPECT_EQ(gl::take(), (Calls{"createBuffer", "createShader 101", "shaderSource 3 193", "compileShader 3",
                               "createShader 102", "shaderSource 4 157", "compileShader 4", "createProgram",
                               "attachShader 2 3", "attachShader 2 4", "linkProgram 2", "deleteShader 3",
                               "deleteShader 4", "bindBuffer 1", "vertexAttribPointer 0 3 6 0",
                               "enableVertexAttribArray 0", "vertexAttribPointer 1 3 6 12",
                               "enableVertexAttribArray 1", "useProgram 2"}));
}

TEST(GlDraw, UploadReplacesTheWholeBufferAndDrawTakesTheCount) {
  gl::take();
  std::vector<float> vertices(6 * 7 + 5, 0.25F);
  EXPECT_EQ(GlDraw::uploadText(constants, vertices), 7);
  GlDraw::draw(constants, 7);
  EXPECT_EQ(GlDraw::uploadText(constants, {}), 0);
  GlDraw::draw(constants, 0);
  // Each call: first float, float count, usage; mode, first vertex, count.
  EXPECT_EQ(gl::take(), (Calls{"bufferData 0.25 47 103", "drawArrays 104 0 7", "bufferData 0 0 103",
                               "drawArrays 104 0 0"}));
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
