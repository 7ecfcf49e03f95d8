/*
 * Gives an empty class without includes; TaskScreen.h pulls it in.
 */
#pragma once

class ChatScreen {};
