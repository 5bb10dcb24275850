#include "fcore/normal-mode/normal-search-finish.h"

#include "fcore/normal-mode/normal-search-mode-with.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-builder/search-bar.h"
#include "fcore/text-scroll/text-scroll.h"
#include "lib/base/checked.h"

namespace quirn::NormalSearchFinish {

namespace {

// The search line sits below the text: its top 30 pixels above the window's
// bottom, and the text gives up 50 pixels for it.
constexpr std::int32_t barOffset = 25;
constexpr std::int32_t barMargin = 5;
constexpr std::int32_t textReduction = 50;

struct Frame {
  std::int32_t startLine;
  LineGap buffer;  // its editing point at startLine
  std::vector<float> vertices;
};

// The text with the search line of `record` for a window of width by height.
// The start line follows the text cursor over the full height; the text's
// horizontal scroll stays as it is.
Frame searchFrame(const AppState& app, const SearchRecord& record, std::int32_t width, std::int32_t height) {
  const float widthF = static_cast<float>(width), heightF = static_cast<float>(height);
  VertexList bar = SearchBar::build(record.caseSensitive, record.searchScrollColumn, record.searchCursorIdx, widthF,
                                    heightF, width, checked::sub(checked::sub(height, barOffset), barMargin),
                                    record.searchString);
  LineGap atCursor = LineGap::goToIdx(app.buffer, app.cursorIdx);
  std::int32_t cursorLine = LineGap::idxToLineNumber(atCursor, app.cursorIdx);
  std::int32_t start = TextScroll::getStartLine(atCursor.lineLength, height, cursorLine, app.startLine);
  LineGap atStart = LineGap::goToLine(atCursor, start);
  std::vector<float> v =
      NormalModeTextBuilder::startFrame(atStart, start, app.cursorIdx, app.visualScrollColumn, record.tempSearchList,
                                        widthF, heightF, width, checked::sub(height, textReduction), bar);
  return {start, std::move(atStart), std::move(v)};
}

}  // namespace

AppState onSearchChanged(const AppState& app, std::int32_t caseSensitive, std::int32_t previousScrollColumn,
                         std::int32_t searchCursorIdx, MatchList tempSearchList, Bytes searchString) {
  std::int32_t scroll = TextScroll::calculateScrollColumn(searchCursorIdx, previousScrollColumn, app.windowWidth);
  SearchRecord record{caseSensitive, searchCursorIdx, scroll, std::move(searchString), std::move(tempSearchList)};
  Frame f = searchFrame(app, record, app.windowWidth, app.windowHeight);
  return NormalSearchModeWith::changeTempSearchString(app, f.startLine, {DrawMsg::DRAW(std::move(f.vertices))},
                                                      Mode::NORMAL_SEARCH_MODE(std::move(record)),
                                                      std::move(f.buffer));
}

AppState resize(const AppState& app, const SearchRecord& record, std::int32_t width, std::int32_t height) {
  SearchRecord resized = record;
  resized.searchScrollColumn =
      TextScroll::calculateScrollColumn(record.searchCursorIdx, record.searchScrollColumn, width);
  Frame f = searchFrame(app, resized, width, height);
  return NormalSearchModeWith::bufferAndSize(app, width, height, f.startLine, {DrawMsg::DRAW(std::move(f.vertices))},
                                             Mode::NORMAL_SEARCH_MODE(std::move(resized)), std::move(f.buffer));
}

}  // namespace quirn::NormalSearchFinish
