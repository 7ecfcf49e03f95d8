/*
 * Holds one empty class with no includes; ChatScreen.cpp brings in the rest.
 */
#pragma once

class ChatScreen {};
