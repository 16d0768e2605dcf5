/*
 * Runs commands that arrive as YAML text, each a map with a "command" key, through a table of
 * registered handlers. A bounded parser splits the text into documents; their maps, and the maps
 * inside sequences, go to run_text_command, which calls the handler and has the reporter write its
 * code to the places in the "return-value" map. A handler can claim that reply through a
 * thread-local context and write it later. register_base_commands must run before the built-in
 * names are found.
 */
#include "remote/ZCTolvaTextCommandHandler.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUDiagnosticLine.h"
#include "remote/ZCTolvaRedisReporter.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

const char kHelpKeyPrefix[] = "tl:help_for_text_commands:";

// The reply of the command running on this thread; nested runs stack.
struct ZSReplyContext {
    const ZCTolvaTextCommandHandler* handler;
    const YAML::Node* places; // the "return-value" map, null when no reply is written
    bool taken;
};
// Null while no handler runs on this thread, so take_over_reply has nothing to take when called
// from a thread that runs no command.
thread_local ZSReplyContext* tCurrentReply = nullptr;

class ZCStReplyScope {
public:
    // Keeps the outer context, so a handler that runs another text command gets its own back. The
    // destructor restores it on a throw too; otherwise the pointer would outlive the stack object
    // it refers to.
    explicit ZCStReplyScope(ZSReplyContext& context) : mPrevious(tCurrentReply) { tCurrentReply = &context; }
    ~ZCStReplyScope() { tCurrentReply = mPrevious; }
    ZCStReplyScope(const ZCStReplyScope&) = delete;
    ZCStReplyScope& operator=(const ZCStReplyScope&) = delete;

private:
    ZSReplyContext* mPrevious;
};

// "<command-id>;" when the places name one. Ill-typed ids raise the YAML error.
std::string ReplyPrefix(const YAML::Node& places)
{
    const YAML::Node id = places["command-id"];
    if (!id.IsDefined())
        return std::string();
    return id.as<std::string>() + ";";
}

// Whatever a command throws ends this run only, never the caller's thread:
// YAML errors give -1, any other exception -4, each with its message.
template <class Body> int Guarded(Body&& body) noexcept
{
    // YAML::Exception derives from std::exception, so it has to be caught first, or parse errors
    // would give eExceptionErr.
    try {
        return body();
    } catch (const YAML::Exception& e) {
        Detail::WriteDiagnosticLine(e.what());
        return eGenericErr;
    } catch (const std::exception& e) {
        std::string line = "Text command failed: ";
        line += e.what();
        Detail::WriteDiagnosticLine(line.c_str());
        return eExceptionErr;
    } catch (...) {
        Detail::WriteDiagnosticLine("Text command failed: unknown exception");
        return eExceptionErr;
    }
}

// Builds the documents of a text as YAML::LoadAll does, but ends a text on
// which the parser makes no progress: on some ill-formed texts ("{a: 1}, b")
// it hands out empty documents at the same place without end, and LoadAll
// collects them until memory runs out.
class ZCBoundedDocumentBuilder : public YAML::EventHandler {
public:
    explicit ZCBoundedDocumentBuilder(std::size_t maxDocuments) : mMaxDocuments(maxDocuments) {}

    void OnDocumentStart(const YAML::Mark& mark) override
    {
        if (mDocuments > 0 && mark.pos <= mLastStart)
            throw YAML::ParserException(mark, "the text makes no progress");
        if (++mDocuments > mMaxDocuments)
            throw YAML::ParserException(mark, "too many documents");
        mLastStart = mark.pos;
        mRoot.reset();
        mStack.clear();
        mKeys.clear();
        // Anchors are valid within one document, so an alias cannot reach a node of the previous
        // one.
        mAnchors.clear();
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { Add(YAML::Node(YAML::NodeType::Null), anchor); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        auto found = mAnchors.find(anchor);
        if (found == mAnchors.end())
            throw YAML::ParserException(mark, "unknown anchor");
        Attach(found->second);
    }
    void OnScalar(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor, const std::string& value) override
    {
        YAML::Node node(value);
        node.SetTag(tag);
        Add(node, anchor);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value style) override
    {
        Open(YAML::NodeType::Sequence, tag, anchor, style);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value style) override
    {
        Open(YAML::NodeType::Map, tag, anchor, style);
    }
    void OnMapEnd() override { Close(); }

    // The document just handled (null when it was empty).
    YAML::Node Root() const { return mRoot ? *mRoot : YAML::Node(); }

private:
    // Nodes are handles: they are only ever copied, never assigned, since
    // assigning one rebinds the node it refers to.
    void Remember(const YAML::Node& node, YAML::anchor_t anchor)
    {
        if (anchor != YAML::NullAnchor) {
            mAnchors.erase(anchor);
            mAnchors.emplace(anchor, node);
        }
    }
    void Add(const YAML::Node& node, YAML::anchor_t anchor)
    {
        Remember(node, anchor);
        Attach(node);
    }
    void Open(YAML::NodeType::value type, const std::string& tag, YAML::anchor_t anchor,
              YAML::EmitterStyle::value style)
    {
        YAML::Node node(type);
        node.SetTag(tag);
        node.SetStyle(style);
        // Remembered before the children arrive: the handles share one node, so a later alias sees
        // the filled container.
        Remember(node, anchor);
        mStack.push_back(node);
        // One key slot per open container keeps mKeys as deep as mStack; the slot of a sequence
        // stays empty.
        mKeys.emplace_back();
    }
    void Close()
    {
        if (mStack.empty())
            return;
        const YAML::Node node = mStack.back();
        mStack.pop_back();
        mKeys.pop_back();
        Attach(node);
    }
    // Puts a finished node in its place: the root, the next sequence element, or a map's key and
    // then its value. For "{a: 1}", Open pushes the map, "a" fills the key slot, "1" is inserted
    // under it and empties the slot, and Close attaches the map as root because the stack is then
    // empty.
    void Attach(const YAML::Node& node)
    {
        if (mStack.empty()) {
            mRoot.emplace(node);
            return;
        }
        YAML::Node& parent = mStack.back();
        if (parent.IsSequence()) {
            parent.push_back(node);
        } else if (!mKeys.back()) {
            mKeys.back().emplace(node);
        } else {
            // force_insert adds the pair without looking for an equal key, so a repeated key does
            // not overwrite the first.
            parent.force_insert(*mKeys.back(), node);
            mKeys.back().reset();
        }
    }

    std::size_t mMaxDocuments;
    std::size_t mDocuments = 0;
    int mLastStart = -1;
    std::optional<YAML::Node> mRoot;
    std::vector<YAML::Node> mStack;
    std::vector<std::optional<YAML::Node>> mKeys;
    std::map<YAML::anchor_t, YAML::Node> mAnchors;
};

std::vector<YAML::Node> LoadAllDocuments(const char* text)
{
    const std::size_t length = std::strlen(text);
    std::istringstream stream(std::string(text, length));
    YAML::Parser parser(stream);
    // The extra one covers the empty text: length 0 still allows one document.
    ZCBoundedDocumentBuilder builder(length + 1); // a document takes at least one byte
    std::vector<YAML::Node> documents;
    while (parser.HandleNextDocument(builder))
        documents.push_back(builder.Root());
    return documents;
}

} // namespace

ZCTolvaTextCommandHandler::ZSTakenReply::ZSTakenReply() = default;
ZCTolvaTextCommandHandler::ZSTakenReply::~ZSTakenReply() = default;

ZCTolvaTextCommandHandler::ZSTakenReply::ZSTakenReply(const ZSTakenReply& other) : prefix(other.prefix)
{
    // Copying a YAML::Node shares its data. Clone builds a separate tree, so two replies never
    // touch the same nodes.
    if (other.places)
        places = std::make_unique<YAML::Node>(YAML::Clone(*other.places));
}

ZCTolvaTextCommandHandler::ZSTakenReply& ZCTolvaTextCommandHandler::ZSTakenReply::operator=(const ZSTakenReply& other)
{
    if (this != &other) {
        // Cloning may throw; working on a local first leaves this object unchanged in that case,
        // and the swap leaves the old contents to the local's destructor.
        ZSTakenReply copy(other);
        prefix.swap(copy.prefix);
        places.swap(copy.places);
    }
    return *this;
}

ZCTolvaTextCommandHandler::ZCTolvaTextCommandHandler() = default;

ZCTolvaTextCommandHandler::~ZCTolvaTextCommandHandler() = default;

Redis::ZCTolvaRedisReporter* ZCTolvaTextCommandHandler::get_redis_reporter()
{
    // With a null reporter no reply is written, and the base commands do nothing but return
    // eNoErr, except get-redis-instance-name, which returns eRedisNotConnected.
    return nullptr;
}

int ZCTolvaTextCommandHandler::handle_scalar_command(const char* text)
{
    if (text != nullptr && std::strcmp(text, "ping") == 0) {
        if (Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter())
            reporter->increment_runtime_detail("ping", 1);
    }
    return eNoErr;
}

void ZCTolvaTextCommandHandler::register_command(const char* name, ZTCommandFunc handler, const char* help)
{
    if (name == nullptr)
        return;
    ZSCommandEntry entry{std::move(handler), ZCFixedString<1023>(help ? help : "")};
    // Registering a name again replaces its handler and help. run_text_command builds its lookup
    // key with the same fixed-string type, so long names are treated alike on both sides.
    mCommands[ZCFixedString<127>(name)] = std::move(entry);
}

void ZCTolvaTextCommandHandler::register_base_commands()
{
    // Completes the key under which commands_help_command writes:
    // "tl:help_for_text_commands:ZCTolvaTextCommandHandler".
    mClassName = "ZCTolvaTextCommandHandler";
    register_command("start-listening-to-redis-commands", &ZCTolvaTextCommandHandler::start_listening_command,
                     "Open a thread, subscribe to redis channel and wait for text commands. Redis channel name is "
                     "the redics client names, e.g. \"tl:active_plugins:Skellan Amp Stereo:13\".\nExample: "
                     "\"{command: start-listening-to-redis-commands}\"");
    register_command("stop-listening-to-redis-commands", &ZCTolvaTextCommandHandler::stop_listening_command,
                     "Stop listening to test commands, close the redis subscription and leave the thread. "
                     "\nExample: \"{command: stop-listening-to-redis-commands}\"");
    register_command("set-parent-redis-reporter", &ZCTolvaTextCommandHandler::set_parent_command,
                     "Set the name of the parent reporter.\nExample: to tell \"tl:active_plugins:Skellan Amp "
                     "Stereo:13\" that it's parent is called tl:active_shells:TolvShell-VST3:12: \"{command: "
                     "set-parent-redis-reporter, parent: tl:active_shells:TolvShell-VST3:12}\"");
    register_command("commands-help", &ZCTolvaTextCommandHandler::commands_help_command,
                     "Write to redis explanations for all text commands. \nExample: \"{command: commands-help}\"");
    register_command("ping", &ZCTolvaTextCommandHandler::ping_command,
                     "Tell the instance to increase a counter called \"ping\" in the runtime_state hash for that "
                     "instance. \nExample: \"{command: ping}\"");
    register_command("get-redis-instance-name", &ZCTolvaTextCommandHandler::get_instance_name_command,
                     "Get the redis instance name. \nExample: \"{command: get-redis-instance-name}\"");
}

// Returns the code of the last command handled, so a later success hides an earlier failure; a
// text without commands gives eNoErr.
int ZCTolvaTextCommandHandler::handle_text_commands(const char* text, Utils::ZCStMemObj* output)
{
    return Guarded([&] {
        // The whole text is parsed before the first command runs, so a syntax error in the last
        // document keeps the earlier ones from running too.
        const std::vector<YAML::Node> documents = LoadAllDocuments(text ? text : "");
        int result = eNoErr;
        for (const YAML::Node& document : documents) {
            if (document.IsMap()) {
                run_text_command(document, output, result);
            } else if (document.IsSequence()) {
                for (const YAML::Node& element : document) {
                    if (!element.IsMap())
                        continue;
                    // A failing handler does not end the sequence: its code goes into result,
                    // while the return value stays eNoErr.
                    if (run_text_command(element, output, result) != eNoErr)
                        break; // an element without a usable command
                }
            } else if (document.IsScalar()) {
                result = handle_scalar_command(document.Scalar().c_str());
            }
        }
        return result;
    });
}

// Runs one command that is already parsed. The handler's code goes into the reply and the local
// rc; the caller gets eNoErr once a command was named, and eGenericErr if none was.
int ZCTolvaTextCommandHandler::handle_text_command(const YAML::Node& command, Utils::ZCStMemObj* output)
{
    return Guarded([&] {
        int rc = eNoErr;
        return run_text_command(command, output, rc);
    });
}

// The return value tells only whether the node names a command; rc carries the outcome of running
// it.
int ZCTolvaTextCommandHandler::run_text_command(const YAML::Node& command, Utils::ZCStMemObj* output, int& rc)
{
    const YAML::Node name = command["command"];
    if (!name.IsDefined() || !name.IsScalar()) {
        rc = eGenericErr;
        return eGenericErr;
    }
    const ZCFixedString<127> key(name.Scalar().c_str());
    Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter();
    const YAML::Node places = command["return-value"];
    // Without both a reporter and a map of places the context holds null, which makes
    // take_over_reply refuse.
    const bool replies = reporter != nullptr && places.IsDefined() && places.IsMap();
    ZSReplyContext context{this, replies ? &places : nullptr, false};
    auto found = mCommands.find(key);
    if (found != mCommands.end() && found->second.handler) {
        ZCStReplyScope scope(context);
        // If the handler throws, control leaves here: the scope restores the outer context, and
        // the reply below is not written.
        rc = found->second.handler(command, output);
    } else {
        std::string line = "Unknown text command: ";
        line += key.c_str();
        Detail::WriteDiagnosticLine(line.c_str());
        // An unknown name, or an entry with an empty handler, counts as an outcome: the code goes
        // into the reply, and a sequence carries on with its next element.
        rc = eNotImplemented;
    }
    // With "return-value: {command-id: 7}" and a handler that returns -1, the text written is
    // "7;-1"; without an id it is "-1".
    if (replies && !context.taken) {
        std::string reply = ReplyPrefix(places);
        reply += std::to_string(rc);
        reporter->write_data(reply, places);
    }
    return eNoErr;
}

// Lets a handler answer after it has returned. It succeeds at most once per command, and only on
// the thread and for the handler object running it. After true, run_text_command writes nothing,
// so the caller has to call write_taken_reply itself.
bool ZCTolvaTextCommandHandler::take_over_reply(ZSTakenReply& reply)
{
    ZSReplyContext* context = tCurrentReply;
    if (context == nullptr || context->handler != this || context->places == nullptr || context->taken)
        return false;
    reply.prefix = ReplyPrefix(*context->places);
    // The context points at a local of run_text_command, which is gone once the command ends, so
    // the reply needs its own tree.
    reply.places = std::make_unique<YAML::Node>(YAML::Clone(*context->places));
    // Set last: if the lines above throw and the handler catches it, the automatic reply still
    // goes out.
    context->taken = true;
    return true;
}

// Uses no thread-local context, so it can run after the handler has returned. A reply that was
// never filled gives eRedisNotConnected, as a missing reporter does.
int ZCTolvaTextCommandHandler::write_taken_reply(const ZSTakenReply& reply, int rc)
{
    try {
        Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter();
        if (reporter == nullptr || !reply.places)
            return Redis::eRedisNotConnected;
        return reporter->write_data(reply.prefix + std::to_string(rc), *reply.places);
    } catch (...) {
        return eExceptionErr;
    }
}

// The base commands.

int ZCTolvaTextCommandHandler::start_listening_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    if (Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter())
        reporter->start_listening_to_messages();
    return eNoErr;
}

int ZCTolvaTextCommandHandler::stop_listening_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    if (Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter())
        reporter->stop_listening_to_messages();
    return eNoErr;
}

int ZCTolvaTextCommandHandler::set_parent_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter();
    const YAML::Node parent = command["parent"];
    if (reporter != nullptr && parent.IsDefined() && parent.IsScalar())
        reporter->set_parent_reporter(parent.Scalar().c_str());
    return eNoErr;
}

int ZCTolvaTextCommandHandler::commands_help_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter();
    if (reporter == nullptr)
        return eNoErr;
    // Held until the method returns, so the connection check and the write happen under one lock.
    Redis::ZCTolvaRedisReporter::ZCStReporterLock lock(*reporter);
    if (!reporter->is_connected())
        return eNoErr;
    Redis::ZTStack fields;
    fields.reserve(mCommands.size());
    for (const auto& [name, entry] : mCommands)
        Redis::ZCRedisConnection::append_key_value_to_stack(name.c_str(), entry.help, fields);
    const std::string key = std::string(kHelpKeyPrefix) + mClassName.c_str();
    reporter->report_hash(key.c_str(), fields);
    return eNoErr;
}

int ZCTolvaTextCommandHandler::ping_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    return handle_scalar_command("ping");
}

int ZCTolvaTextCommandHandler::get_instance_name_command(const YAML::Node&, Utils::ZCStMemObj* output)
{
    Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter();
    if (reporter == nullptr)
        return Redis::eRedisNotConnected;
    if (output != nullptr) {
        const char* name = reporter->instance_name();
        // At most 255 bytes are passed on, without the terminating zero: a 300-byte name adds 255.
        const std::size_t length = std::min<std::size_t>(std::strlen(name), 255);
        output->Append(name, uint32_t(length));
    }
    return eNoErr;
}

TOLVA_END_NAMESPACE
