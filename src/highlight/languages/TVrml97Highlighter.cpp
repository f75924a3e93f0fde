// The VRML97 and X3D highlighter, with the script language of Script nodes.
#include "highlight/languages/TVrml97Highlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The words, compared with their case, by the attribute they are shown in. The node
// groups follow the VRML97 and X3D node categories; the script words are those of the
// ECMAScript that Script nodes run, with the VRML script objects and the browser's
// event handlers.
constexpr std::string_view GroupingNodes[] = {
    "Anchor", "Billboard", "CADAssembly", "CADLayer", "CADPart", "Collision", "EspduTransform",
    "GeoLOD", "GeoLocation", "GeoTransform", "Group", "HAnimJoint", "HAnimSegment", "HAnimSite",
    "Inline", "LOD", "LayoutGroup", "ScreenGroup", "StaticGroup", "Switch", "Transform",
};
// Geometry node names, given the Shape kind and shown in bold.
constexpr std::string_view ShapeNodes[] = {
    "Arc2D", "ArcClose2D", "Box", "Circle2D", "Cone", "Cylinder", "Disk2D", "ElevationGrid",
    "Extrusion", "GeoElevationGrid", "IndexedFaceSet", "IndexedLineSet", "IndexedQuadSet",
    "IndexedTriangleFanSet", "IndexedTriangleSet", "IndexedTriangleStripSet", "LineSet",
    "NurbsCurve", "NurbsPatchSurface", "NurbsTrimmedSurface", "PointSet", "Polyline2D",
    "Polypoint2D", "QuadSet", "Rectangle2D", "Shape", "Sphere", "Text", "TriangleFanSet",
    "TriangleSet", "TriangleSet2D", "TriangleStripSet",
};
constexpr std::string_view AppearanceNodes[] = {
    "Appearance", "ComposedCubeMapTexture", "FillProperties", "FontStyle", "ImageCubeMapTexture",
    "ImageTexture", "LineProperties", "Material", "MovieTexture", "MultiTexture",
    "MultiTextureCoordinate", "MultiTextureTransform", "PixelTexture", "ScreenFontStyle",
    "TextureProperties", "TextureTransform", "TwoSidedMaterial",
};
// Node names and field names are mixed here. Compared by byte value, uppercase sorts before
// lowercase, so "ccw" follows "TextureCoordinateGenerator".
constexpr std::string_view ShapeHints[] = {
    "Color", "ColorRGBA", "Coordinate", "CoordinateDouble", "FogCoordinate", "GeoCoordinate",
    "Normal", "TextureCoordinate", "TextureCoordinateGenerator", "ccw", "colorPerVertex", "convex",
    "creaseAngle", "normalPerVertex", "solid",
};
constexpr std::string_view Interpolators[] = {
    "ColorInterpolator", "CoordinateInterpolator", "CoordinateInterpolator2D", "EaseInEaseOut",
    "GeoPositionInterpolator", "NormalInterpolator", "OrientationInterpolator",
    "PositionInterpolator", "PositionInterpolator2D", "ScalarInterpolator",
    "SplineScalarInterpolator",
};
// "global" sits after "SpotLight" because lowercase letters sort after uppercase ones.
constexpr std::string_view Lights[] = {
    "DirectionalLight", "PointLight", "SpotLight", "global",
};
constexpr std::string_view Sensors[] = {
    "CylinderSensor", "GeoProximitySensor", "GeoTouchSensor", "KeySensor", "LinePickSensor",
    "LoadSensor", "PlaneSensor", "PointPickSensor", "ProximitySensor", "SphereSensor",
    "StringSensor", "TimeSensor", "TouchSensor", "TransformSensor", "VisibilitySensor",
};
// Time node fields such as startTime and cycleInterval sit here rather than in FieldNames, so they
// take the TimeDependent kind.
constexpr std::string_view TimeDependents[] = {
    "AudioClip", "TimeTrigger", "cycleInterval", "cycleTime", "duration_changed", "elapsedTime",
    "isPaused", "loop", "pauseTime", "resumeTime", "startTime", "stopTime",
};
constexpr std::string_view Viewpoints[] = {
    "GeoViewpoint", "NavigationInfo", "OrthoViewpoint", "Viewpoint", "ViewpointGroup", "avatarSize",
    "centerOfRotation", "fieldOfView", "headlight", "jump", "retainUserOffsets", "speed",
    "transitionType", "visibilityLimit",
};
constexpr std::string_view WorldInfos[] = {
    "WorldInfo", "info", "title",
};
// Nodes without a group of their own; they take the Node kind, shown bold and italic.
constexpr std::string_view OtherNodes[] = {
    "Background", "Billboard2", "BooleanFilter", "BooleanSequencer", "BooleanToggle",
    "BooleanTrigger", "ClipPlane", "CollisionCollection", "Contour2D", "ContourPolyline2D",
    "DISEntityManager", "Fog", "GeoMetadata", "GeoOrigin", "HAnimDisplacer", "HAnimHumanoid",
    "IntegerSequencer", "IntegerTrigger", "Layer", "LayerSet", "Layout", "LocalFog",
    "MetadataDouble", "MetadataFloat", "MetadataInteger", "MetadataSet", "MetadataString",
    "NurbsTextureCoordinate", "ReceiverPdu", "Script", "SignalPdu", "Sound", "TextureBackground",
    "TransmitterPdu", "Viewport",
};
// DEF and USE name and reuse nodes, and ROUTE ... TO connects events, as in the last sample line.
constexpr std::string_view Definitions[] = {
    "DEF", "ROUTE", "Scene", "TO", "USE", "X3D", "component", "connect", "fieldValue", "head",
    "meta", "profile",
};
// PROTO declaration words in both the classic and the XML spelling, with the field access words of
// each: eventIn, eventOut, exposedField and field, and inputOnly, outputOnly, inputOutput and
// initializeOnly.
constexpr std::string_view ProtoWords[] = {
    "EXTERNPROTO", "ExternProtoDeclare", "IS", "PROTO", "ProtoBody", "ProtoDeclare",
    "ProtoInstance", "ProtoInterface", "eventIn", "eventOut", "exposedField", "field",
    "initializeOnly", "inputOnly", "inputOutput", "outputOnly",
};
// Field type names, with TRUE, FALSE and NULL; the constructor gives them the Parameter kind.
constexpr std::string_view FieldTypes[] = {
    "FALSE", "MFBool", "MFColor", "MFColorRGBA", "MFDouble", "MFFloat", "MFImage", "MFInt32",
    "MFNode", "MFRotation", "MFString", "MFTime", "MFVec2d", "MFVec2f", "MFVec3d", "MFVec3f",
    "NULL", "SFBool", "SFColor", "SFColorRGBA", "SFDouble", "SFFloat", "SFImage", "SFInt32",
    "SFMatrix3f", "SFMatrix4f", "SFNode", "SFRotation", "SFString", "SFTime", "SFVec2d", "SFVec2f",
    "SFVec3d", "SFVec3f", "TRUE",
};
// Event and field names that nodes send or receive, such as set_fraction and fraction_changed;
// touchTime, used in the sample ROUTE, is here.
constexpr std::string_view VrmlEvents[] = {
    "actionKeyPress", "actionKeyRelease", "addChildren", "altKey", "bindTime", "collideTime",
    "controlKey", "enterTime", "enteredText", "exitTime", "finalText", "fraction_changed",
    "hitNormal_changed", "hitPoint_changed", "hitTexCoord_changed", "isActive", "isBound",
    "isLoaded", "isOver", "keyPress", "keyRelease", "loadTime", "orientation_changed",
    "position_changed", "progress", "removeChildren", "rotation_changed", "set_bind", "set_boolean",
    "set_colorIndex", "set_coordIndex", "set_crossSection", "set_fraction", "set_height",
    "set_normalIndex", "set_orientation", "set_scale", "set_spine", "set_texCoordIndex",
    "set_triggerTime", "shiftKey", "touchTime", "trackPoint_changed", "translation_changed",
    "triggerTime", "triggerTrue", "triggerValue", "value_changed",
};
// Field names, given the Attribute kind. Because the match is case-sensitive, "color" here and
// "Color" in ShapeHints are separate words.
constexpr std::string_view FieldNames[] = {
    "ambientIntensity", "appearance", "attenuation", "autoOffset", "axisOfRotation", "backUrl",
    "bboxCenter", "bboxSize", "beamWidth", "beginCap", "bottom", "bottomRadius", "bottomUrl",
    "center", "children", "choice", "closureType", "collide", "color", "colorIndex",
    "containerField", "coord", "coordIndex", "crossSection", "cutOffAngle", "description",
    "diffuseColor", "directOutput", "direction", "diskAngle", "emissiveColor", "enabled",
    "endAngle", "endCap", "family", "fanCount", "filled", "fogType", "fontStyle", "frontUrl",
    "geometry", "groundAngle", "groundColor", "hatchColor", "hatchStyle", "hatched", "height",
    "horizontal", "image", "innerRadius", "intensity", "justify", "key", "keyValue", "leftToRight",
    "leftUrl", "level", "lineSegments", "linetype", "linewidthScaleFactor", "location", "material",
    "maxAngle", "maxBack", "maxExtent", "maxFront", "maxPosition", "metadata", "minAngle",
    "minBack", "minFront", "minPosition", "mustEvaluate", "normalIndex", "offset", "on",
    "orientation", "outerRadius", "parameter", "pitch", "point", "position", "priority", "proxy",
    "radius", "range", "repeatS", "repeatT", "rightUrl", "rotation", "scale", "scaleOrientation",
    "shininess", "side", "size", "skyAngle", "skyColor", "source", "spacing", "spatialize",
    "specularColor", "spine", "startAngle", "string", "stripCount", "style", "texCoord",
    "texCoordIndex", "texture", "textureTransform", "top", "topRadius", "topToBottom", "topUrl",
    "translation", "transparency", "type", "url", "vector", "vertexCount", "visibilityRange",
    "visible", "whichChoice", "xDimension", "xSpacing", "zDimension", "zSpacing",
};
// ECMAScript reserved words; only these get the Keyword kind, shown with the Reserved Word
// attribute.
constexpr std::string_view ReservedWords[] = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
    "debugger", "default", "delete", "do", "double", "else", "enum", "export", "extends", "false",
    "final", "finally", "float", "for", "function", "goto", "if", "implements", "import", "in",
    "instanceof", "int", "interface", "long", "native", "new", "null", "package", "private",
    "protected", "public", "return", "short", "static", "super", "switch", "synchronized", "this",
    "throw", "throws", "transient", "true", "try", "typeof", "var", "void", "volatile", "while",
    "with",
};
// Browser event handler attributes, given the Event kind rather than VrmlEvent.
constexpr std::string_view EventHandlers[] = {
    "onabort", "onafterprint", "onbeforeprint", "onbeforeunload", "onblur", "oncanplay", "onchange",
    "onclick", "oncontextmenu", "oncopy", "oncut", "ondblclick", "ondrag", "ondragdrop",
    "ondragend", "ondragenter", "ondragleave", "ondragover", "ondragstart", "ondrop", "onended",
    "onerror", "onfocus", "onhashchange", "oninput", "oninvalid", "onkeydown", "onkeypress",
    "onkeyup", "onload", "onmessage", "onmousedown", "onmousemove", "onmouseout", "onmouseover",
    "onmouseup", "onmove", "onoffline", "ononline", "onpagehide", "onpageshow", "onpaste",
    "onpause", "onplay", "onplaying", "onpopstate", "onprogress", "onreset", "onresize", "onscroll",
    "onsearch", "onseeked", "onseeking", "onselect", "onstalled", "onstorage", "onsubmit",
    "ontimeupdate", "ontoggle", "onunload", "onvolumechange", "onwaiting", "onwheel",
};
// Script objects, properties and methods, given the NonReservedKeyword kind. Single letters such
// as x, y and z are listed too, so a lone x takes this kind.
constexpr std::string_view ScriptNames[] = {
    "Array", "Boolean", "Browser", "Date", "E", "Function", "Infinity", "JSON", "LN10", "LN2",
    "LOG10E", "LOG2E", "MAX_VALUE", "MIN_VALUE", "Math", "NEGATIVE_INFINITY", "NaN", "Number",
    "Object", "PI", "POSITIVE_INFINITY", "RegExp", "SQRT1_2", "SQRT2", "String", "abs", "acos",
    "addRoute", "alert", "anchor", "angle", "appendChild", "apply", "arguments", "asin", "atan",
    "atan2", "b", "back", "big", "blink", "blur", "bold", "call", "caller", "ceil", "charAt",
    "charCodeAt", "checked", "clearInterval", "clearTimeout", "close", "closed", "concat",
    "confirm", "constructor", "cookie", "cos", "createElement", "createVrmlFromString",
    "createVrmlFromURL", "cross", "decodeURI", "decodeURIComponent", "deleteRoute", "disabled",
    "document", "domain", "dot", "elements", "encodeURI", "encodeURIComponent", "escape", "eval",
    "eventsProcessed", "every", "exp", "filter", "fixed", "floor", "focus", "fontcolor", "fontsize",
    "forEach", "form", "forms", "forward", "frames", "fromCharCode", "g", "getAttribute", "getAxis",
    "getCurrentFrameRate", "getCurrentSpeed", "getDate", "getDay", "getElementById",
    "getElementsByTagName", "getFullYear", "getHours", "getMilliseconds", "getMinutes", "getMonth",
    "getName", "getSeconds", "getTime", "getTimezoneOffset", "getTransform", "getUTCDate",
    "getUTCDay", "getUTCFullYear", "getUTCHours", "getUTCMilliseconds", "getUTCMinutes",
    "getUTCMonth", "getUTCSeconds", "getVersion", "getWorldURL", "getYear", "hasOwnProperty",
    "history", "home", "images", "index", "indexOf", "initialize", "innerHTML", "innerHeight",
    "innerWidth", "input", "insertBefore", "inverse", "isFinite", "isNaN", "isPrototypeOf",
    "italics", "join", "keys", "lastIndex", "lastIndexOf", "lastModified", "length", "link",
    "links", "loadURL", "localeCompare", "log", "map", "match", "max", "min", "moveBy", "moveTo",
    "multVec", "multiply", "navigator", "negate", "normalize", "open", "opener", "options",
    "outerHeight", "outerWidth", "pageXOffset", "pageYOffset", "parent", "parse", "parseFloat",
    "parseInt", "pop", "pow", "print", "prompt", "prototype", "push", "r", "random", "reduce",
    "referrer", "removeChild", "replace", "replaceWorld", "resizeBy", "resizeTo", "reverse",
    "round", "screen", "scrollBy", "scrollTo", "search", "selectedIndex", "setAttribute", "setAxis",
    "setDate", "setDescription", "setFullYear", "setHours", "setInterval", "setMilliseconds",
    "setMinutes", "setMonth", "setSeconds", "setTime", "setTimeout", "setUTCDate", "setUTCFullYear",
    "setUTCHours", "setUTCMilliseconds", "setUTCMinutes", "setUTCMonth", "setUTCSeconds", "setYear",
    "shift", "shutdown", "sin", "slerp", "slice", "small", "some", "sort", "splice", "split",
    "sqrt", "status", "stop", "strike", "stringify", "sub", "substr", "substring", "sup", "tan",
    "test", "toExponential", "toFixed", "toGMTString", "toLocaleDateString", "toLocaleLowerCase",
    "toLocaleString", "toLocaleTimeString", "toLocaleUpperCase", "toLowerCase", "toPrecision",
    "toSource", "toString", "toUTCString", "toUpperCase", "toVrmlString", "trim", "undefined",
    "unescape", "unshift", "value", "valueOf", "window", "write", "writeln", "x", "y", "z",
};
// Adding or removing a word in any list means updating this total.
static_assert(std::size(GroupingNodes) + std::size(ShapeNodes) + std::size(AppearanceNodes) + std::size(ShapeHints)
                  + std::size(Interpolators) + std::size(Lights) + std::size(Sensors) + std::size(TimeDependents)
                  + std::size(Viewpoints) + std::size(WorldInfos) + std::size(OtherNodes) + std::size(Definitions)
                  + std::size(ProtoWords) + std::size(FieldTypes) + std::size(VrmlEvents) + std::size(FieldNames)
                  + std::size(ReservedWords) + std::size(EventHandlers) + std::size(ScriptNames)
              == 799);
// Sortedness is checked per list and by byte value; nothing here checks a word against the other
// lists.
static_assert(isStrictlySorted(GroupingNodes) && isStrictlySorted(ShapeNodes) && isStrictlySorted(AppearanceNodes)
              && isStrictlySorted(ShapeHints) && isStrictlySorted(Interpolators) && isStrictlySorted(Lights)
              && isStrictlySorted(Sensors) && isStrictlySorted(TimeDependents) && isStrictlySorted(Viewpoints)
              && isStrictlySorted(WorldInfos) && isStrictlySorted(OtherNodes) && isStrictlySorted(Definitions)
              && isStrictlySorted(ProtoWords) && isStrictlySorted(FieldTypes) && isStrictlySorted(VrmlEvents)
              && isStrictlySorted(FieldNames) && isStrictlySorted(ReservedWords)
              && isStrictlySorted(EventHandlers) && isStrictlySorted(ScriptNames));

// Case-sensitive weights, matching the case-sensitive order checks above.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Bytes 1 through 32 count as blank, so tabs and control bytes join a Space token.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The first line is a comment through hashRule. The url string holds a whole script, which stays
// one String token. The last line shows ROUTE ... TO with dotted event names.
constexpr char Sample[] =
    "#VRML V2.0 utf8\n"
    "# A red ball that lights up when touched\n"
    "DEF Ball Transform {\n"
    "  translation 0 1.5 -2\n"
    "  children [\n"
    "    Shape {\n"
    "      appearance Appearance { material DEF Paint Material { diffuseColor 1 0 0 } }\n"
    "      geometry Sphere { radius 0.5 }\n"
    "    }\n"
    "    DEF Touch TouchSensor { }\n"
    "  ]\n"
    "}\n"
    "DEF Glow Script {\n"
    "  eventIn SFTime touched\n"
    "  field SFNode paint USE Paint\n"
    "  url \"javascript: function touched(value, time) { paint.emissiveColor = new SFColor(1, 1, 0); }\"\n"
    "}\n"
    "ROUTE Touch.touchTime TO Glow.touched\n";

} // namespace

// The hash table has one slot for each hash value from 0 through MaxKeywordHash, and its third
// argument is false, alongside the case-sensitive weights. Any byte given no rule below falls back
// to symbolRule.
TVrml97Highlighter::TVrml97Highlighter()
    : TTableHighlighter(EndOfLine), rules_(&TVrml97Highlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    // Event is the kind for the browser handler names in EventHandlers; VrmlEvent, set from the
    // table below, is the kind for VrmlEvents.
    setKindAttribute(Event, addAttribute(QStringLiteral("Event"), ClNone, ClNone, fsItalic));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(NonReservedKeyword, addAttribute(QStringLiteral("Non-reserved Keyword"), ClNone, ClNone, fsItalic));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClNone, ClNone, fsItalic);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), ClNone, ClNone, fsItalic);
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), ClNone, ClNone, fsItalic);
    setKindAttribute(Symbol, symbolAttribute_);
    // Each entry binds a token kind to a new attribute with its name and font style.
    struct Group {
        int kind;
        const char* name;
        TFontStyles style;
    };
    // X3DHeader and X3DDocType come from lessRule and continueSection, not from a word list; every
    // other entry is the kind of one list added below.
    static constexpr Group Groups[] = {
        {Appearance, "Vrml_Appearance", fsItalic}, {Attribute, "Vrml_Attribute", fsItalic},
        {Definition, "Vrml_Definition", fsItalic}, {VrmlEvent, "Vrml_Event", fsBold},
        {Grouping, "Vrml_Grouping", fsBold}, {Interpolator, "Vrml_Interpolator", fsItalic},
        {Light, "Vrml_Light", fsItalic}, {Node, "Vrml_Node", fsBold | fsItalic},
        {Parameter, "Vrml_Parameter", fsBold}, {Proto, "Vrml_Proto", fsBold}, {Sensor, "Vrml_Sensor", fsBold},
        {Shape, "Vrml_Shape", fsBold}, {ShapeHint, "Vrml_Shape_Hint", fsItalic},
        {TimeDependent, "Vrml_Time_dependent", fsItalic}, {Viewpoint, "Vrml_Viewpoint", fsItalic},
        {WorldInfo, "Vrml_WorldInfo", fsItalic}, {X3DDocType, "X3DDocType", fsItalic},
        {X3DHeader, "X3DHeader", fsItalic},
    };
    for (const Group& g : Groups)
        setKindAttribute(g.kind, addAttribute(QString::fromLatin1(g.name), ClNone, ClNone, g.style));
    finishAttributes();
    // The filter text is a description, then '|', then the extensions separated by ';'.
    SetDefaultFilter(QStringLiteral("Vrml97/X3D World (*.wrl;*.wrml;*.vrl;*.vrml;*.x3d)|*.wrl;*.wrml;*.vrl;*.vrml;*.x3d"));

    // Each list's words are stored with the kind given beside it. The names of lists and kinds
    // differ in places: FieldTypes gets Parameter, FieldNames gets Attribute and OtherNodes gets
    // Node.
    keywords_.add(GroupingNodes, Grouping);
    keywords_.add(ShapeNodes, Shape);
    keywords_.add(AppearanceNodes, Appearance);
    keywords_.add(ShapeHints, ShapeHint);
    keywords_.add(Interpolators, Interpolator);
    keywords_.add(Lights, Light);
    keywords_.add(Sensors, Sensor);
    keywords_.add(TimeDependents, TimeDependent);
    keywords_.add(Viewpoints, Viewpoint);
    keywords_.add(WorldInfos, WorldInfo);
    keywords_.add(OtherNodes, Node);
    keywords_.add(Definitions, Definition);
    keywords_.add(ProtoWords, Proto);
    keywords_.add(FieldTypes, Parameter);
    keywords_.add(VrmlEvents, VrmlEvent);
    keywords_.add(FieldNames, Attribute);
    keywords_.add(ReservedWords, Keyword);
    // Browser handlers take Event and ScriptNames take NonReservedKeyword, both shown in italics.
    keywords_.add(EventHandlers, Event);
    keywords_.add(ScriptNames, NonReservedKeyword);

    rules_.set(Blanks, &TVrml97Highlighter::spaceRule);
    // Words start with a letter or underscore; a leading digit goes to numberRule instead.
    rules_.set(ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_"), &TVrml97Highlighter::wordRule);
    rules_.set(Digits, &TVrml97Highlighter::numberRule);
    // A '.' may start a number such as .5, so it gets its own rule instead of the symbol fallback.
    rules_.set('.', &TVrml97Highlighter::dotRule);
    // Single and double quotes both open a string.
    rules_.set("\"'", &TVrml97Highlighter::stringRule);
    // '#' begins a comment, so the "#VRML V2.0 utf8" header line is a comment too.
    rules_.set('#', &TVrml97Highlighter::hashRule);
    // '/' and '<' open comments or XML sections when the following bytes match, and are otherwise
    // one-character Symbols.
    rules_.set('/', &TVrml97Highlighter::slashRule);
    rules_.set('<', &TVrml97Highlighter::lessRule);
}

THighlighterAttributes* TVrml97Highlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    // Roles without a stored attribute get nullptr; Number and the group kinds have no role here.
    default: return nullptr;
    }
}

ByteSet TVrml97Highlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TVrml97Highlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TVrml97Highlighter::isKeyword(QByteArrayView word) const
{
    // A word counts as a keyword whenever wordKind yields a kind of 0 or more, not only the
    // Keyword kind.
    return wordKind(word) >= 0;
}

void TVrml97Highlighter::Advance()
{
    // tokenStart_ is set before either branch, so a section continuation also starts its token
    // here.
    tokenStart_ = run_;
    // A state from BlockComment through DocTypeState means the previous line left a comment,
    // header or DOCTYPE open. The enum must keep every section state inside this range, and this
    // branch leaves state_ as it is, so an empty line inside a section keeps it open.
    if (state_ >= BlockComment && state_ <= DocTypeState) {
        if (atEnd())
            endOfLine();
        else
            continueSection();
        return;
    }
    // Any other state is reset to Normal before the next token is dispatched.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TVrml97Highlighter::continueSection()
{
    switch (state_) {
    case BlockComment: sectionBody("*/", Comment); break;
    case HtmlComment: sectionBody("-->", Comment); break;
    case HeaderState: sectionBody("?>", X3DHeader); break;
    default: sectionBody(">", X3DDocType); break;
    }
}

void TVrml97Highlighter::sectionBody(std::string_view close, int kind)
{
    // state_ returns to Normal only when sectionThrough reports the closer; otherwise the state
    // stays and the next line resumes the section.
    if (sectionThrough(close, kind))
        state_ = Normal;
}

void TVrml97Highlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TVrml97Highlighter::wordRule()
{
    // A scanned word takes its list's kind when keywords_ holds it and is an Identifier otherwise.
    // In the sample, "Ball" is an Identifier and "Transform" a Grouping word.
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers, 0x hexadecimal integers and floats with a fraction and an exponent.
void TVrml97Highlighter::numberRule()
{
    // The kind is set first because both paths below return with it.
    tokenKind_ = Number;
    // For "0x1F" the scan skips the two prefix bytes and then the hex digits, so no fraction or
    // exponent is read.
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    // For "1.5e3" the digits, the '.', the fraction digits and then the exponent are consumed. A
    // sign before the number, as in -2, is a separate Symbol.
    run_ = skip(run_, Digits);
    // When entered from dotRule on ".5", no leading digits are skipped, and this branch reads the
    // fraction.
    if (current() == '.')
        run_ = skip(run_ + 1, Digits);
    run_ = exponentEnd(run_);
}

void TVrml97Highlighter::dotRule()
{
    // In "Touch.touchTime" the '.' is followed by a letter, so it is a Symbol; in ".5" it starts a
    // number.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        symbolRule();
}

// Closed by the same quote, on one line; a backslash escapes the next character.
void TVrml97Highlighter::stringRule()
{
    // The url field of the sample is one such string, so the script inside it is not split into
    // words.
    escapedLiteral(String);
}

void TVrml97Highlighter::hashRule()
{
    // Everything from '#' to the end of the line is Comment; no state is set here.
    toLineEnd(Comment);
}

void TVrml97Highlighter::slashRule()
{
    // slashComment is given BlockComment as the state to keep when a comment stays open; when it
    // returns false, the '/' is a one-character Symbol.
    if (!slashComment(Comment, BlockComment))
        symbolRule();
}

// The XML forms of X3D: comments, the "<?xml ...?>" header and the DOCTYPE declaration.
void TVrml97Highlighter::lessRule()
{
    // The counts passed to openSection are the opener lengths: 4 for "<!--", 9 for "<!doctype" and
    // 2 for "<?". Only the DOCTYPE opener ignores case, so "<!DOCTYPE" matches.
    if (matchAt(run_, "<!--")) {
        openSection(4, "-->", Comment, HtmlComment);
    } else if (matchAtIgnoringCase(run_, "<!doctype")) {
        openSection(9, ">", X3DDocType, DocTypeState);
    } else if (matchAt(run_, "<?")) {
        openSection(2, "?>", X3DHeader, HeaderState);
    } else {
        // Any other '<', such as the start of an X3D element tag, is a one-character Symbol, and
        // the tag name is then scanned as a word.
        symbolRule();
    }
}

void TVrml97Highlighter::symbolRule()
{
    // Every symbol is one character, so "{" and "[" each make their own token.
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TVrml97Highlighter>()
{
    auto highlighter = std::make_unique<TVrml97Highlighter>();
    // Only the Comment attribute, named as in the constructor, gets a frame color.
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}
