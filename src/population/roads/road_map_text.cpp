/*
 * Converts road maps to and from JSON text in which a point is written in full where it first
 * occurs, nested inside the edge that reached it, and as a "$ref" to its label afterwards. Writing
 * counts the occurrences first, then emits the text. Reading runs in stages: `FlatParser` turns
 * the text into a flat vector of values, `Reader` builds points and edges from it, and `Check`
 * refuses graphs with missing ends. The walks keep their own stacks instead of recursing, so a
 * long chain of points cannot exhaust the call stack.
 */
#include "population/roads/road_map_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "runtime/profile/json_value.h"

namespace bay {

namespace {

// ---- Writing ----

class Writer {
 public:
  // Keeps a reference to the caller's list, which must outlive the writer. One writer serves one
  // `Run`, as the text is moved out at the end and the labels stay used.
  explicit Writer(const std::vector<const RoadPoint*>& points) : points(points) {}

  std::string Run() {
    CountOccurrences();
    out += "{\"$content\":[";
    for (size_t i = 0; i < points.size(); ++i) {
      if (i) out += ',';
      Entry(points[i]);
    }
    out += "],\"$type\":";
    out += json::QuoteText(RoadMapText::kTypeName);
    out += '}';
    return std::move(out);
  }

 private:
  /// A point gets its label key only when some later occurrence refers to it.
  void CountOccurrences() {
    std::set<const RoadPoint*> seen;
    std::vector<const RoadPoint*> open(points.rbegin(), points.rend());
    // An array entry counts as an occurrence just like an edge. Two listed points A and B that
    // link to each other count 2 each, so both get an "$id"; a listed point that no edge leads to
    // counts 1 and gets none.
    for (const RoadPoint* p : points) ++occurrences[p];
    while (!open.empty()) {
      const RoadPoint* p = open.back();
      open.pop_back();
      // Links are counted on the first visit alone, which also ends the walk on cyclic roads.
      if (!p || !seen.insert(p).second) continue;
      for (const RoadLink& link : p->RoadLinks) {
        if (!link.Link) continue;
        ++occurrences[link.Link];
        open.push_back(link.Link);
      }
    }
  }

  /// One array entry, written without recursion: a long road nests three levels per point.
  void Entry(const RoadPoint* p) {
    struct Frame {
      const RoadPoint* point;
      size_t next;
    };
    std::vector<Frame> open;
    // Writes what stands in a point's place: null, a reference, or the opening of a full record.
    // It returns true just for the last, when a frame was pushed whose edges and closing part the
    // loop below still has to write.
    auto begin = [&](const RoadPoint* q) {
      if (!q) {
        out += "null";
        return false;
      }
      if (auto written = labels.find(q); written != labels.end()) {
        Append("{\"$ref\":", json::QuoteText(std::to_string(written->second)), "}");
        return false;
      }
      // The label is set before the edges are written, so a neighbour's way back already finds it
      // and becomes a reference. With A and B linked to each other, A takes 0, its edge 1, B takes
      // 2, and B's edge back holds "$ref" "0".
      labels[q] = next++;
      Append("{\"setAutoPoints\":", Bool(q->setAutoPoints), ",\"sortAscending\":", Bool(q->sortAscending),
             ",\"sortDescendong\":", Bool(q->sortDescendong), ",\"Point\":{\"x\":", json::FormatSingle(q->Point.x),
             ",\"y\":", json::FormatSingle(q->Point.y), ",\"z\":", json::FormatSingle(q->Point.z), "},\"RoadLinks\":[");
      open.push_back({q, 0});
      return true;
    };
    begin(p);
    while (!open.empty()) {
      Frame& top = open.back();
      const RoadPoint& q = *top.point;
      // Coming back to a frame with `next` above 0 means the target of its previous edge is fully
      // written, however deep it nested, so that edge can now be closed.
      if (top.next > 0)
        Append(",\"SpacerLineWidth\":", json::FormatSingle(q.RoadLinks[top.next - 1].SpacerLineWidth), "}");
      if (top.next < q.RoadLinks.size()) {
        if (top.next > 0) out += ',';
        ++next;  // edges take labels too, though nothing refers to them
        out += "{\"Link\":";
        // The target is copied out and the index moved on first, because `begin` may push a frame
        // and leave `top` dangling.
        const RoadPoint* target = q.RoadLinks[top.next++].Link;
        begin(target);
        continue;
      }
      Append("],\"LineCount\":", std::to_string(q.LineCount), ",\"SpeedLimit\":", json::FormatSingle(q.SpeedLimit));
      // The label closes the record, so references nested inside the record precede it in the
      // text. The reader copes because it parses the whole text before it resolves any reference.
      if (occurrences[&q] > 1) Append(",\"$id\":", json::QuoteText(std::to_string(labels[&q])));
      out += '}';
      open.pop_back();
    }
  }

  static std::string_view Bool(bool b) { return b ? "true" : "false"; }

  template <class... Parts>
  void Append(const Parts&... parts) {
    (out.append(std::string_view(parts)), ...);
  }

  const std::vector<const RoadPoint*>& points;
  std::map<const RoadPoint*, int> occurrences;
  std::map<const RoadPoint*, int> labels;
  int next = 0;
  std::string out;
};

// ---- Reading: a flat JSON tree, built without recursion ----

struct Node {
  // One JSON value. Containers hold indices into the shared vector rather than pointers, since the
  // vector moves its elements as it grows; `members` keeps the keys in text order.
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<std::pair<std::string, int>> members;
  std::vector<int> items;

  // Returns the index of the first member with this key, or -1; a later duplicate is ignored.
  int Find(std::string_view key) const {
    for (const auto& [k, v] : members)
      if (k == key) return v;
    return -1;
  }
};

class FlatParser {
 public:
  /// The city's maps hold some thousands of values, a road of twenty thousand points some hundred thousands. A
  /// text of millions of tiny ones ("[[],[],...") is damage, and would take a hundred bytes for each of its bytes.
  static constexpr size_t kMaxNodes = 1000000;

  explicit FlatParser(std::string_view text) : s(text) {}

  /// Fills `nodes` in text order; node 0 is the root.
  bool Parse(std::vector<Node>& nodes, std::string& error) {
    // What the next character may be. The two states with an end apply right after an opening
    // bracket, so "[]" and "{}" pass, while a comma leads to `Value` or `Key`, so "[1,]" is
    // refused.
    enum class Expect { Value, ValueOrEnd, KeyOrEnd, Key, CommaOrEnd };
    std::vector<int> stack;
    std::string key;
    Expect expect = Expect::Value;
    auto attach = [&](Node node) {
      // This push may reallocate `nodes`, so the parent is looked up afterwards.
      nodes.push_back(std::move(node));
      int index = static_cast<int>(nodes.size() - 1);
      if (!stack.empty()) {
        Node& parent = nodes[static_cast<size_t>(stack.back())];
        if (parent.kind == Node::Kind::Object)
          parent.members.emplace_back(std::move(key), index);
        else
          parent.items.push_back(index);
      }
      return index;
    };
    for (;;) {
      SkipBlanks();
      if (pos >= s.size()) return Fail(error, "unexpected end of text");
      char c = s[pos];
      switch (expect) {
        case Expect::ValueOrEnd:
          if (c == ']') {
            ++pos;
            stack.pop_back();
            break;
          }
          [[fallthrough]];
        case Expect::Value: {
          if (nodes.size() >= kMaxNodes) return Fail(error, "too many values for a road map");
          if (c == '{' || c == '[') {
            ++pos;
            Node n;
            n.kind = c == '{' ? Node::Kind::Object : Node::Kind::Array;
            // The stack holds the indices of the open containers, innermost last. A container
            // joins its parent when it opens, which keeps parents ahead of their children in
            // `nodes`.
            stack.push_back(attach(std::move(n)));
            expect = c == '{' ? Expect::KeyOrEnd : Expect::ValueOrEnd;
            continue;
          }
          Node n;
          if (!Scalar(n, error)) return false;
          attach(std::move(n));
          break;
        }
        case Expect::KeyOrEnd:
          if (c == '}') {
            ++pos;
            stack.pop_back();
            break;
          }
          [[fallthrough]];
        case Expect::Key: {
          if (c != '"' || !String(key)) return Fail(error, "a key was expected");
          SkipBlanks();
          if (pos >= s.size() || s[pos] != ':') return Fail(error, "':' was expected");
          ++pos;
          expect = Expect::Value;
          continue;
        }
        case Expect::CommaOrEnd: {
          // The stack cannot be empty here: this state is entered just after a value completes
          // inside a container.
          Node::Kind open = nodes[static_cast<size_t>(stack.back())].kind;
          ++pos;
          if (c == ',') {
            expect = open == Node::Kind::Object ? Expect::Key : Expect::Value;
            continue;
          }
          if ((c == '}' && open == Node::Kind::Object) || (c == ']' && open == Node::Kind::Array)) {
            stack.pop_back();
            break;
          }
          return Fail(error, "',' or the end of a container was expected");
        }
      }
      // A value is complete.
      if (stack.empty()) {
        SkipBlanks();
        // With no container open the root is complete, and nothing but blanks may follow it.
        if (pos != s.size()) return Fail(error, "text after the value");
        return true;
      }
      expect = Expect::CommaOrEnd;
    }
  }

 private:
  bool Fail(std::string& error, std::string_view what) {
    error = fmt::format("{} at {}", what, pos);
    return false;
  }
  void SkipBlanks() { json::SkipBlanks(s, pos); }
  bool Consume(std::string_view word) { return json::Consume(s, pos, word); }

  bool Scalar(Node& n, std::string& error) {
    char c = s[pos];
    if (c == '"') {
      n.kind = Node::Kind::String;
      return String(n.text) || Fail(error, "broken text");
    }
    if (Consume("true") || Consume("false")) {
      n.kind = Node::Kind::Bool;
      n.boolean = s[pos - 2] == 'u';  // "true" ends in "ue", "false" in "se"
      return true;
    }
    // `kind` already starts as Null, so there is nothing to set.
    if (Consume("null")) return true;
    n.kind = Node::Kind::Number;
    if (Consume("NaN")) {
      n.number = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (Consume("Infinity")) {
      n.number = std::numeric_limits<double>::infinity();
      return true;
    }
    if (Consume("-Infinity")) {
      n.number = -std::numeric_limits<double>::infinity();
      return true;
    }
    const char* begin = s.data() + pos;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), n.number);
    // A number outside the range of a double, such as 1e999, sets `ec` and is refused as well.
    if (ec != std::errc() || end == begin) return Fail(error, "a value was expected");
    pos += static_cast<size_t>(end - begin);
    return true;
  }

  bool String(std::string& out) {
    const char* why = nullptr;
    return json::ReadQuoted(s, pos, out, why);
  }

  std::string_view s;
  size_t pos = 0;
};

// ---- Reading: from the flat tree to points ----

class Reader {
 public:
  Reader(const std::vector<Node>& nodes, RoadMap& map) : nodes(nodes), map(map) {}

  bool Run(std::string& error) {
    // `Read` runs this after a successful parse, which leaves at least the root in `nodes`.
    const Node& root = nodes[0];
    if (root.kind != Node::Kind::Object) return Fail(error, "the map is not an object");
    int type = root.Find("$type");
    if (type < 0 || At(type).kind != Node::Kind::String || At(type).text != RoadMapText::kTypeName)
      return Fail(error, "the map does not name the type Game.Traffic.RoadPoint[]");
    int content = root.Find("$content");
    if (content < 0 || At(content).kind != Node::Kind::Array) return Fail(error, "the map holds no point array");

    // Depth first in text order, so a reference always meets a label registered before it.
    struct Task {
      int node;
      RoadLink* edge;  ///< Where the point goes; nullptr for an entry of the array.
      size_t entry;
    };
    // Receives the listed points in array order, which differs from the order of creation. For an
    // array of A and C with B written inside A's edge, the points are made as A, B, C, but the
    // entries are A and C.
    std::vector<RoadPoint*> entries(At(content).items.size(), nullptr);
    std::vector<Task> open;
    // Pushed from the last to the first, so that the first entry is popped first; the edges below
    // are pushed the same way.
    for (size_t i = entries.size(); i-- > 0;) open.push_back({At(content).items[i], nullptr, i});
    while (!open.empty()) {
      Task task = open.back();
      open.pop_back();
      RoadPoint* point = nullptr;
      if (!PointOrReference(task.node, point, error)) return false;
      if (task.edge)
        task.edge->Link = point;
      else
        entries[task.entry] = point;
      // Edges are followed once, when the point's full record is met. A reference or a null has
      // none of its own to queue, so cyclic roads come to an end.
      if (!point || !fresh) continue;
      const Node& links = At(At(task.node).Find("RoadLinks"));
      for (size_t i = links.items.size(); i-- > 0;) {
        const Node& edge = At(links.items[i]);
        int target = edge.Find("Link");
        // The address stays good because `PointOrReference` has already added all of this point's
        // edges, one per array item and in the same order, so `i` fits both lists. An edge without
        // a "Link" keeps its null target, which `Check` refuses.
        if (target >= 0) open.push_back({target, &point->RoadLinks[i], 0});
      }
    }
    map.SetOrder(std::move(entries));
    return Check(error);
  }

 private:
  const Node& At(int i) const { return nodes[static_cast<size_t>(i)]; }
  static bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
  }

  // A missing field counts as success and leaves `out` alone, so the caller's starting value is
  // the default. `Flag` works the same way.
  bool Number(const Node& record, std::string_view key, double& out, std::string& error) const {
    int v = record.Find(key);
    if (v < 0) return true;
    if (At(v).kind != Node::Kind::Number) return Fail(error, fmt::format("'{}' is not a number", key));
    out = At(v).number;
    return true;
  }

  bool Flag(const Node& record, std::string_view key, bool& out, std::string& error) const {
    int v = record.Find(key);
    if (v < 0) return true;
    if (At(v).kind != Node::Kind::Bool) return Fail(error, fmt::format("'{}' is not a boolean", key));
    out = At(v).boolean;
    return true;
  }

  /// Resolves a reference, or makes the point of a full record and reads its own fields; `fresh` tells which.
  bool PointOrReference(int index, RoadPoint*& point, std::string& error) {
    fresh = false;
    const Node& n = At(index);
    if (n.kind == Node::Kind::Null) return true;
    if (n.kind != Node::Kind::Object) return Fail(error, "a point is not an object");
    if (int ref = n.Find("$ref"); ref >= 0) {
      auto found = At(ref).kind == Node::Kind::String ? labels.find(At(ref).text) : labels.end();
      if (found == labels.end()) return Fail(error, "a reference names no earlier point");
      point = found->second;
      return true;
    }
    int links = n.Find("RoadLinks");
    if (links < 0 || At(links).kind != Node::Kind::Array) return Fail(error, "a point has no RoadLinks array");
    point = &map.AddUnlisted();
    fresh = true;
    if (int id = n.Find("$id"); id >= 0) {
      if (At(id).kind != Node::Kind::String) return Fail(error, "a label is not a text");
      // Registered before `Run` queues the point's edges, so a way back nested inside this very
      // record resolves.
      labels[At(id).text] = point;
    }
    if (!Flag(n, "setAutoPoints", point->setAutoPoints, error) ||
        !Flag(n, "sortAscending", point->sortAscending, error) ||
        !Flag(n, "sortDescendong", point->sortDescendong, error))
      return false;
    if (int p = n.Find("Point"); p >= 0) {
      if (At(p).kind != Node::Kind::Object) return Fail(error, "'Point' is not an object");
      double x = 0, y = 0, z = 0;
      if (!Number(At(p), "x", x, error) || !Number(At(p), "y", y, error) || !Number(At(p), "z", z, error)) return false;
      point->Point = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    // A record without these fields gets 0 lanes and no speed limit.
    double lines = 0, limit = RoadPoint::kNoSpeedLimit;
    if (!Number(n, "LineCount", lines, error) || !Number(n, "SpeedLimit", limit, error)) return false;
    // A lane count is a 32-bit integer; one that cannot be one is damage, not a road of billions of lanes.
    if (!(lines >= -2147483648.0 && lines <= 2147483647.0)) return Fail(error, "a lane count is no 32-bit integer");
    point->LineCount = FloatToInt(static_cast<float>(lines));
    point->SpeedLimit = static_cast<float>(limit);
    for (int e : At(links).items) {
      if (At(e).kind != Node::Kind::Object) return Fail(error, "an edge is not an object");
      double spacer = 0;
      if (!Number(At(e), "SpacerLineWidth", spacer, error)) return false;
      // The targets stay null for now; `Run` fills them once the points they lead to are resolved.
      point->RoadLinks.push_back({nullptr, static_cast<float>(spacer)});
    }
    return true;
  }

  /// Drivers and walkers step from edge to edge without checks, so a broken graph is refused here.
  bool Check(std::string& error) const {
    // Starts from the listed points and follows their edges, so points nested in edges are checked
    // too. A listed point without edges passes as long as no edge leads to it.
    std::set<const RoadPoint*> seen;
    std::vector<const RoadPoint*> open;
    for (RoadPoint* p : map.Points()) {
      if (!p) return Fail(error, "the point array holds an empty entry");
      open.push_back(p);
    }
    while (!open.empty()) {
      const RoadPoint* p = open.back();
      open.pop_back();
      if (!seen.insert(p).second) continue;
      for (const RoadLink& link : p->RoadLinks) {
        if (!link.Link) return Fail(error, "an edge leads nowhere");
        if (link.Link->RoadLinks.empty()) return Fail(error, "an edge leads to a point without edges");
        open.push_back(link.Link);
      }
    }
    return true;
  }

  const std::vector<Node>& nodes;
  RoadMap& map;
  std::map<std::string, RoadPoint*> labels;
  bool fresh = false;
};

}  // namespace

std::string RoadMapText::Write(const std::vector<const RoadPoint*>& points) { return Writer(points).Run(); }

std::string RoadMapText::Write(const RoadMap& map) {
  std::vector<const RoadPoint*> points(map.Points().begin(), map.Points().end());
  return Write(points);
}

bool RoadMapText::Read(std::string_view text, RoadMap& map, std::string& error) {
  // The old content goes first and a failed read clears the map again, so the caller ends up with
  // either a whole map or an empty one, never a part.
  map.Clear();
  std::vector<Node> nodes;
  bool ok = FlatParser(text).Parse(nodes, error) && Reader(nodes, map).Run(error);
  if (!ok) map.Clear();
  return ok;
}

}  // namespace bay
