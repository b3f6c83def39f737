/*
 * Keeps the table behind the event bus and makes the checks that do not depend on the argument
 * types. The templates in the header call these functions around the typed work: one before a
 * listener is added, one before and one after a removal.
 */
#include "core/EventCenter.h"

#include <fmt/format.h>

#include "platform/engine/Errors.h"

namespace pellora {

EventCenter::Table EventCenter::m_EventTable;

void EventCenter::Clear() {
    m_EventTable.clear();
}

std::unique_ptr<EventCenter::Chain>& EventCenter::OnListenerAdding(EventDefine eventType,
                                                                   const ListenerType& offered) {
    auto& slot = m_EventTable[eventType];
    // Types are compared by descriptor address. An empty chain never conflicts, since AddListener
    // replaces it when its type differs.
    if (slot && !slot->Empty() && slot->type != &offered) {
        throw Exception(
            fmt::format("尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1}，要添加的委托类型为{2}",
                        ToString(eventType), slot->type->name(), offered.name()));
    }
    return slot;
}

EventCenter::Chain& EventCenter::OnListenerRemoving(EventDefine eventType, const ListenerType& offered) {
    auto it = m_EventTable.find(eventType);
    if (it == m_EventTable.end()) {
        throw Exception(fmt::format("移除监听错误：没有事件码{0}", ToString(eventType)));
    }
    Chain* chain = it->second.get();
    if (!chain || chain->Empty()) {
        throw Exception(fmt::format("移除监听错误：事件{0}没有对应的委托", ToString(eventType)));
    }
    if (chain->type != &offered) {
        throw Exception(fmt::format(
            "移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}",
            ToString(eventType), chain->type->name(), offered.name()));
    }
    return *chain;
}

void EventCenter::OnListenerRemoved(EventDefine eventType) {
    auto it = m_EventTable.find(eventType);
    // Erasing the key lets a later broadcast return quietly; an entry left with an empty chain
    // would make it raise a mismatch.
    if (it != m_EventTable.end() && (!it->second || it->second->Empty())) m_EventTable.erase(it);
}

void EventCenter::ThrowBroadcastMismatch(EventDefine eventType) {
    throw Exception(fmt::format("广播事件错误：事件{0}对应委托具有不同的类型", ToString(eventType)));
}

}  // namespace pellora
