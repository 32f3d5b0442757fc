/*
 * Turns JSON text into trees of GameObjects and checks the result, from parsing through
 * instantiating and copying to loading by path. A test component is registered once per process,
 * and the popup template then fills its properties and binds its references before Awake runs.
 * References in a copy are compared with the copy's own children, so two popups can't end up
 * sharing parts. Failures show as null results, kept defaults or captured log lines, which makes
 * the wording of those messages part of what is tested. The resource tests swap the process-wide
 * content root for a temporary folder and put the old one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/engine/templates/component_registry.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/templates/template.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/slider.h"
#include "platform/log/log.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Weak;
namespace fs = std::filesystem;

namespace {

// A game-side view with plain fields and bound children, registered like the game's own.
class PopupView : public engine::Component {
 public:
  // The defaults here differ from what the template supplies, so a test can tell a value that was
  // read from one that was kept.
  float speed = 1;
  std::string title = "none";
  // The references cover the kinds of field that can be bound: a component, an object, a raw
  // Transform pointer and a list of objects.
  Weak<engine::widgets::Button> ok;
  Weak<GameObject> body;
  engine::Transform* icon = nullptr;
  std::vector<Weak<GameObject>> pips;
  bool bound_at_awake = false;

 protected:
  // Records whether the three single references were already set when Awake ran; checking them
  // after instantiation could not show the order. The pips list is not part of this flag.
  void Awake() override { bound_at_awake = ok.Get() && body.Get() && icon; }
};

// The registry is shared by the whole process and SetUp calls this for each test, so the flag
// keeps the type from being registered again.
void RegisterPopupView() {
  static bool done = false;
  if (done) return;
  done = true;
  // The template gives no value for "ok" or "icon", so they are found by the child names passed
  // here, even though those children sit below Frame. "body" and "pips" take the paths written in
  // the template.
  engine::ComponentRegistry::Get()
      .Register<PopupView>("PopupView",
                           [](PopupView& v, const engine::PropertyReader& p) {
                             p.Read("speed", v.speed);
                             p.Read("title", v.title);
                           })
      .Bind("ok", &PopupView::ok, "OkButton")
      .Bind("body", &PopupView::body)
      .Bind("icon", &PopupView::icon, "Icon")
      .BindExplicit("pips", &PopupView::pips);
}

// Some entries are wrong on purpose: title is a number, interactable is a text and NoSuchWidget is
// not registered. The rest of the tree must still be built around them. Body starts inactive, so
// binding has to reach inactive children as well.
const char* kPopup = R"({
  "name": "PopupExample",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "PopupView", "properties": {"speed": 2.5, "title": 7, "body": "Frame/Body",
                                                      "pips": ["Frame/Pips/P0", "Frame/Pips/P1"]}},
                 {"type": "NoSuchWidget"}],
  "children": [
    {"name": "Frame", "children": [
      {"name": "Body", "active": false},
      {"name": "Pips", "children": [{"name": "P0"}, {"name": "P1"}]},
      {"name": "OkButton", "rect": {"anchoredPosition": [10, 20], "sizeDelta": [200, 80]},
       "components": [{"type": "Image", "properties": {"color": "#ff000080"}},
                      {"type": "Button", "properties": {"interactable": "yes"}}]},
      {"name": "Icon", "scale": [2, 2, 1]},
      {"name": "Gauge", "components": [{"type": "Slider", "properties": {"maxValue": 10, "value": 4}}],
       "children": [{"name": "Fill"}]}
    ]}
  ]})";

class TemplateTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Component names are already checked while a template is parsed, so PopupView has to be
    // registered before a test calls ParseTemplate.
    RegisterPopupView();
  }
};

TEST_F(TemplateTest, InstantiatesTreeWithPropertiesAndBindsBeforeAwake) {
  slog::Capture log;
  auto t = engine::ParseTemplate(kPopup, "UI/Popup/PopupExample");
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.Contains("unknown component 'NoSuchWidget'"));

  GameObject* root = engine::InstantiateTemplate(*t, canvas_);
  ASSERT_TRUE(root);
  EXPECT_TRUE(log.Contains("'interactable' is not a boolean"));
  EXPECT_TRUE(log.Contains("'title' is not a text"));
  auto* view = root->GetComponent<PopupView>();
  ASSERT_TRUE(view);
  EXPECT_FLOAT_EQ(view->speed, 2.5f);
  EXPECT_EQ(view->title, "none");  // wrong type: default kept
  EXPECT_TRUE(view->bound_at_awake);
  EXPECT_EQ(view->ok.Get(), root->Find("Frame/OkButton")->GetComponent<engine::widgets::Button>());
  EXPECT_EQ(view->body.Get(), root->Find("Frame/Body"));
  EXPECT_FALSE(view->body->ActiveSelf());
  EXPECT_EQ(view->icon, &root->Find("Frame/Icon")->GetTransform());
  ASSERT_EQ(view->pips.size(), 2u);
  EXPECT_EQ(view->pips[1].Get(), root->Find("Frame/Pips/P1"));

  GameObject* ok = root->Find("Frame/OkButton");
  EXPECT_TRUE(ok->GetComponent<engine::widgets::Button>()->Interactable());  // default kept
  // The last two digits of #ff000080 are alpha: 0x80 is 128, about 0.502 of full.
  EXPECT_NEAR(ok->GetComponent<engine::ui::Image>()->Alpha(), 128 / 255.f, 1e-6);
  EXPECT_EQ(ok->GetTransform().SizeDelta(), engine::Vec2(200, 80));
  auto* slider = root->Find("Frame/Gauge")->GetComponent<engine::widgets::Slider>();
  EXPECT_EQ(slider->Value(), 4);
  EXPECT_EQ(slider->FillRect(), root->Find("Frame/Gauge/Fill"));  // default bind name

  // Every instance is its own deep copy; warnings are not repeated for the cached template.
  log.Clear();
  GameObject* second = engine::InstantiateTemplate(*t, canvas_);
  EXPECT_FALSE(log.Contains("is not"));
  second->Find("Frame/Icon")->SetName("Changed");
  EXPECT_TRUE(root->Find("Frame/Icon"));
  EXPECT_NE(second->GetComponent<PopupView>()->ok.Get(), view->ok.Get());
}

TEST_F(TemplateTest, DuplicateOfALiveObjectKeepsItsStateAndRebindsInside) {
  auto t = engine::ParseTemplate(kPopup, "x");
  GameObject* live = engine::InstantiateTemplate(*t, canvas_);
  live->GetComponent<PopupView>()->speed = 9;  // no copier: the copy gets template properties
  // The value 7, the scale 3 and the inactive Pips all differ from the template's 4, 2 and active,
  // so the checks on the copy pass only if this state came from the live object.
  live->Find("Frame/Gauge")->GetComponent<engine::widgets::Slider>()->SetValue(7);
  live->Find("Frame/Icon")->GetTransform().SetLocalScale({3, 3, 1});
  live->Find("Frame/Pips")->SetActive(false);

  GameObject* pool = Box("Pool", {0, 0}, {10, 10});
  GameObject* copy = engine::Instantiate(live, pool);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "PopupExample");  // no copy suffix
  EXPECT_EQ(copy->Parent(), pool);
  EXPECT_EQ(copy->Find("Frame/Gauge")->GetComponent<engine::widgets::Slider>()->Value(), 7);
  EXPECT_FLOAT_EQ(copy->Find("Frame/Icon")->GetTransform().LocalScale().x, 3);
  EXPECT_FALSE(copy->Find("Frame/Pips")->ActiveSelf());
  auto* view = copy->GetComponent<PopupView>();
  EXPECT_FLOAT_EQ(view->speed, 2.5f);
  EXPECT_EQ(view->body.Get(), copy->Find("Frame/Body"));  // points into the copy, not the original
  EXPECT_EQ(view->pips[0].Get(), copy->Find("Frame/Pips/P0"));
  EXPECT_TRUE(view->bound_at_awake);

  GameObject::Destroy(live);
  Step();
  EXPECT_EQ(engine::Instantiate(nullptr, pool), nullptr);
}

TEST_F(TemplateTest, MalformedTemplatesGiveNullWithALogLine) {
  slog::Capture log;
  EXPECT_EQ(engine::ParseTemplate("{\"name\": ", "bad"), nullptr);
  EXPECT_TRUE(log.Contains("not valid JSON"));
  // This is valid JSON, but its root is a list where an object is needed.
  EXPECT_EQ(engine::ParseTemplate("[1, 2]", "list"), nullptr);
  // Too deep: the rest is dropped, not recursed into.
  std::string deep;
  // Both loops must run the same number of times. Unbalanced brackets would make the text invalid
  // JSON, and the depth limit would no longer be what is tested.
  for (int i = 0; i < 200; ++i) deep += "{\"children\": [";
  deep += "{}";
  for (int i = 0; i < 200; ++i) deep += "]}";
  auto t = engine::ParseTemplate(deep, "deep");
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.Contains("too deep"));
}

class ResourcesTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("skylatch_res_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "resources/UI/Popup");
    fs::create_directories(dir_ / "resources/InGame");
    fs::create_directories(dir_ / "strings");
    // The root has no name on purpose: the test expects the last part of the template's path,
    // PopupIntro, in its place.
    std::ofstream(dir_ / "resources/UI/Popup/PopupIntro.json") << R"({"children": [{"name": "Panel"}]})";
    std::ofstream(dir_ / "resources/InGame/MainGame.json") << R"({"name": "MainGame"})";
    std::ofstream(dir_ / "strings/stringMetaData.tsv") << "num\tkor\teng\n1\t안녕\tHello\n";
    // Read the old root before replacing it: the setting is static, and TearDown needs this value
    // to restore it for later tests.
    saved_ = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(dir_);
  }
  void TearDown() override {
    // The root is restored before the folder is deleted, so it doesn't go on naming a removed
    // path.
    engine::Resources::SetContentRoot(saved_);
    fs::remove_all(dir_);
    UiFixture::TearDown();
  }
  fs::path dir_, saved_;
};

TEST_F(ResourcesTest, LoadsTextsAndTemplatesByPath) {
  // The request differs from the path on disk: data/stringMetaData has to find the
  // strings/stringMetaData.tsv written in SetUp.
  auto text = engine::Resources::LoadText("data/stringMetaData");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("안녕"), std::string::npos);

  const std::string style = "Intro";
  GameObject* popup = engine::Resources::Instantiate("UI/Popup/Popup" + style, canvas_);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->Name(), "PopupIntro");  // an unnamed root takes the template's name
  EXPECT_TRUE(popup->Find("Panel"));
  // Equal results mean that the second load returns the template already held instead of parsing a
  // new one.
  EXPECT_EQ(engine::Resources::LoadTemplate("InGame/MainGame"), engine::Resources::LoadTemplate("InGame/MainGame"));

  slog::Capture log;
  EXPECT_EQ(engine::Resources::Instantiate("UI/Popup/PopupNope"), nullptr);
  EXPECT_TRUE(log.Contains("template not found: UI/Popup/PopupNope"));
  // These are a step to the parent folder, an absolute path, an empty segment and a "." segment.
  // SetUp does write a strings/stringMetaData.tsv next to resources, so the first one is refused
  // for its form and not because there is nothing at that place.
  for (const char* bad : {"../strings/stringMetaData", "/etc/passwd", "UI//Popup", "UI/./x"}) {
    EXPECT_FALSE(engine::Resources::Exists(bad)) << bad;
    EXPECT_FALSE(engine::Resources::LoadText(bad)) << bad;
  }
}

}  // namespace
