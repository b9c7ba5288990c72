#pragma once
// Binds the planner's internet commands (import from and publish to the partner site, the
// planner post) to the lesson exchange, with the shared class selection for the post.
namespace shell {

void BindLessonExchangePorts();

}  // namespace shell
