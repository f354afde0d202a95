// What a screen reader finds on the game's page, read from Chromium's accessibility tree
// through the protocol's Accessibility domain: the loading page gone from it once home is up,
// the canvas named, and the live region's lines as the game announces what it shows.
function fail(message) {
  throw new Error(message);
}

// The accessibility node of the page's element, or null without one.
async function axNode(cdp, selector) {
  const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
  const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector });
  if (!nodeId) return null;
  const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
  return nodes[0] ?? null;
}

const value = (field) => field?.value ?? "";
const property = (node, name) => value(node.properties?.find((p) => p.name === name)?.value);

// The text a reader takes from the live region now: its lines' text, in order.
export async function liveLines(cdp) {
  const region = await axNode(cdp, "#speech");
  if (!region || region.ignored) fail("the live region is not in the accessibility tree");
  if (property(region, "live") !== "polite") fail(`the live region is "${property(region, "live")}", not polite`);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const lines = [];
  const walk = (n) => {
    if (!n) return;
    if (!n.ignored && value(n.role) === "StaticText") lines.push(value(n.name));
    for (const id of n.childIds ?? []) walk(byId.get(id));
  };
  walk(byId.get(nodes.find((n) => n.backendDOMNodeId === region.backendDOMNodeId)?.nodeId));
  return lines;
}

// Waits until the live region says `want` (a string: one of its lines; a RegExp: a line
// that matches) and returns its lines.
export async function expectSpoken(cdp, page, want, what, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  let lines = [];
  for (;;) {
    lines = await liveLines(cdp);
    if (lines.some((l) => (typeof want === "string" ? l === want : want.test(l)))) return lines;
    if (Date.now() > until) fail(`${what}: the live region says ${JSON.stringify(lines)}, not ${want}`);
    await page.waitForTimeout(50);
  }
}

// Once home is up: the loading page is out of the tree (nothing of it is read any more), the
// canvas is a named application, and the live region has said where the player is.
export async function checkAfterStart(cdp, page) {
  await cdp.send("Accessibility.enable");
  const loading = await axNode(cdp, "#loading");
  if (loading && !loading.ignored) fail("the loading page is still in the accessibility tree over home");
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const heard = nodes.filter((n) => !n.ignored && /Loading/.test(value(n.name)));
  if (heard.length) fail(`a reader still hears the loading page: ${heard.map((n) => value(n.name)).join(" | ")}`);
  const canvas = await axNode(cdp, "#canvas");
  if (!canvas || canvas.ignored || value(canvas.role) !== "application" || value(canvas.name) !== "Tilewend game")
    fail(`the canvas reads as ${value(canvas?.role)} "${value(canvas?.name)}", not the application "Tilewend game"`);
  if (!/arrow keys/.test(value(canvas.description))) fail(`the canvas's description lacks its keys: "${value(canvas.description)}"`);
  await expectSpoken(cdp, page, "Home", "home");
}

// A card over the game (an ad break, a rewarded video) is a dialog named by its title, and the
// live region says it opened.
export async function checkCard(cdp, page, title, spoken) {
  const card = await axNode(cdp, ".ad-card");
  if (!card || card.ignored || value(card.role) !== "dialog" || value(card.name) !== title)
    fail(`the card reads as ${value(card?.role)} "${value(card?.name)}", not the dialog "${title}"`);
  await expectSpoken(cdp, page, spoken, `the ${title} card`);
}
